// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <QList>
#include <QSize>

// The sizes a window recently asked the window system for, so that a late report of an earlier
// request is not taken for the window's size. A window manager answers requests some time
// later, and answers some more than once (when it re-reads the window's size hints); Qt takes
// each answer as the window's new size. After quick requests, an answer to an earlier one
// arrives when the window has long asked for another size.
class SizeRequests
{
public:
    // A burst of requests ends when none follows for this long; answers come well within it.
    static constexpr qint64 AnswerTimeMs = 2000;
    // Sizes remembered at most within a burst.
    static constexpr int MaxSizes = 16;

    // Asking for the latest size again does not lengthen the burst.
    void requested(QSize size, qint64 nowMs);
    // For a size the window system reports: the size asked for last, when the report is one of
    // the burst's earlier requests; none when the report is to be taken as it is (the latest
    // request, a size never asked for such as the user's drag of the frame, or after the burst).
    std::optional<QSize> staleReport(QSize size, qint64 nowMs) const;

private:
    QList<QSize> m_sizes; // the latest last
    qint64 m_lastRequestMs = 0;
};
