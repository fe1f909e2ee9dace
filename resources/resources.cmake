# SPDX-License-Identifier: GPL-3.0-or-later
# The program's picture, carried by the library so the app and every test can load it.
qt_add_resources(zvcore "zvruler_resources"
    PREFIX "/"
    BASE resources
    # 2 KB stored as they are: unpacking would load a decompression library at every start.
    OPTIONS --no-compress
    FILES resources/zvruler.bmp)
