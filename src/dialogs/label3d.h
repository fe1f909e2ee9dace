// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QPainterPath>
#include <QString>
#include <QWidget>

// Lettering that rises out of a dark block: behind the face lie copies of the text, each one
// pixel further up and left, coloured from the highlight colour (farthest) to the text colour
// (nearest); the face is shaded from the gradient colour at the top of the label to the text
// colour at its foot. Word-wrapped, left aligned, transparent around the letters.
class Label3D : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText)

public:
    static constexpr int DefaultDepth = 10;

    explicit Label3D(QWidget *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    QColor textColor() const { return m_textColor; }
    void setTextColor(const QColor &color);
    QColor highlightColor() const { return m_highlightColor; }
    void setHighlightColor(const QColor &color);
    QColor gradientColor() const { return m_gradientColor; }
    void setGradientColor(const QColor &color);
    // How many copies lie behind the face, and so how far the face stands from the corner.
    int depth() const { return m_depth; }
    void setDepth(int depth);

    // The colour of the copy at offset n from the label's corner, 0 being the farthest.
    QColor copyColor(int n) const;
    // Room for the unwrapped text with all its layers.
    QSize sizeHint() const override;
    // The outline of the wrapped text with its first line's cell at the label's corner.
    QPainterPath textPath();

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void invalidate();

    QString m_text;
    QColor m_textColor = Qt::yellow;
    QColor m_highlightColor = QColor(128, 0, 0);
    QColor m_gradientColor = Qt::red;
    int m_depth = DefaultDepth;
    QPainterPath m_path;
    bool m_pathValid = false;
    int m_pathWidth = -1; // hidden widgets get no resize events, so the width is kept here
};
