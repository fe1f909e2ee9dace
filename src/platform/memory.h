// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace zvmemory {

// Hands memory freed in the program back to the system. After a large picture went, the C
// library would keep its pages for the next allocation, and the idle program would stay as
// large as it was while the picture was shown.
void giveBackFreed();

} // namespace zvmemory
