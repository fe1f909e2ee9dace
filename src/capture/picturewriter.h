// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <QImage>

namespace zvpng {

// How far a write has come, and a request to stop it; shared with the thread that writes.
struct WriteProgress
{
    std::atomic<int> rowsDone{0};
    std::atomic<bool> cancel{false};
};

// zlib's level for the pictures the program saves: a desktop's picture at level 6 (Qt's) takes
// twice as long and comes out 7 % smaller; noise takes as long at any level (bench_picturesave).
constexpr int CompressionLevel = 3;

// Writes the picture as an 8-bit RGB PNG (its alpha is dropped: a screen's picture has none) to
// an open file descriptor, row by row, and flushes nothing: the caller decides what becomes of
// the file. Returns 0, or the errno of the write that failed: ECANCELED when progress->cancel
// was set, EINVAL for a null picture, ENOMEM where libpng gave up.
int writePng(const QImage &picture, int fd, WriteProgress *progress = nullptr,
             int level = CompressionLevel);

} // namespace zvpng
