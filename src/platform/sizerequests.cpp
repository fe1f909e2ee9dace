// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sizerequests.h"

// Keeps a burst's sizes without duplicates, in the order last asked for, so that a report matching
// an earlier entry is stale: after A, B, A the list is B, A, and a report of B yields A.
void SizeRequests::requested(QSize size, qint64 nowMs)
{
    if (nowMs - m_lastRequestMs > AnswerTimeMs)
        m_sizes.clear();
    if (!m_sizes.isEmpty() && m_sizes.last() == size)
        return;
    m_sizes.removeAll(size);
    m_sizes.append(size);
    if (m_sizes.size() > MaxSizes)
        m_sizes.removeFirst();
    m_lastRequestMs = nowMs;
}

std::optional<QSize> SizeRequests::staleReport(QSize size, qint64 nowMs) const
{
    if (m_sizes.isEmpty() || nowMs - m_lastRequestMs > AnswerTimeMs)
        return std::nullopt;
    if (size == m_sizes.last() || !m_sizes.contains(size))
        return std::nullopt;
    return m_sizes.last();
}
