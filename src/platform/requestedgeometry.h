// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <QList>
#include <QRect>
#include <QSize>

// What a window recently asked the window system for, so that a late report of an earlier
// request is not taken for the window's geometry. A window manager answers requests some time
// later, and answers some more than once (when it re-reads the window's size hints); Qt takes
// each answer as the window's new geometry. After quick requests, an answer to an earlier one
// arrives when the window has long asked for another place or size.
template <typename T> class Requests
{
public:
    // A burst of requests ends when none follows for this long; answers come well within it.
    static constexpr qint64 AnswerTimeMs = 2000;
    // Values remembered at most within a burst.
    static constexpr int MaxValues = 16;

    // Asking for the latest value again does not lengthen the burst.
    void requested(const T &value, qint64 nowMs)
    {
        if (nowMs - m_lastRequestMs > AnswerTimeMs)
            m_values.clear();
        if (!m_values.isEmpty() && m_values.last() == value)
            return;
        m_values.removeAll(value);
        m_values.append(value);
        if (m_values.size() > MaxValues)
            m_values.removeFirst();
        m_lastRequestMs = nowMs;
    }

    // For a value the window system reports: the value asked for last, when the report is one
    // of the burst's earlier requests; none when the report is to be taken as it is (the latest
    // request, a value never asked for such as the user's drag of the frame, or after the burst).
    std::optional<T> staleReport(const T &value, qint64 nowMs) const
    {
        if (m_values.isEmpty() || nowMs - m_lastRequestMs > AnswerTimeMs)
            return std::nullopt;
        if (value == m_values.last() || !m_values.contains(value))
            return std::nullopt;
        return m_values.last();
    }

    // Whether the burst asked for the value.
    bool asked(const T &value, qint64 nowMs) const
    {
        return nowMs - m_lastRequestMs <= AnswerTimeMs && m_values.contains(value);
    }

    // The value asked for last, while the burst lasts.
    std::optional<T> latest(qint64 nowMs) const
    {
        if (m_values.isEmpty() || nowMs - m_lastRequestMs > AnswerTimeMs)
            return std::nullopt;
        return m_values.last();
    }

private:
    QList<T> m_values; // the latest last
    qint64 m_lastRequestMs = 0;
};

using SizeRequests = Requests<QSize>;
// Client rectangles: place and size in one, as one answer of the window manager carries both.
using GeometryRequests = Requests<QRect>;
