// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ruler/rulertypes.h"

#include <memory>
#include <optional>
#include <QWidget>

class TzvXYRul;

namespace Ui {
class FormOffset;
}

// The offset dialog: a whole number and a unit button move the origin of the ruler's scale.
// Modeless and created once; hiding keeps the typed text for the next showing.
class TFormOffset : public QWidget
{
    Q_OBJECT

public:
    explicit TFormOffset(TzvXYRul &ruler, QWidget *parent = nullptr);
    ~TFormOffset() override;

    // The offset unit a unit button stands for; none for any other object.
    std::optional<TOffsetUnits> unitOfButton(const QObject *button) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormCreate();
    void setAccessibleTexts();
    // Shared by the four unit buttons; throws EConvertError when the entry is no integer, which
    // the connection reports.
    void btnClick(QObject *sender);

    std::unique_ptr<Ui::FormOffset> m_ui;
    TzvXYRul &m_ruler;
};
