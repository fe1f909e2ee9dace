# SPDX-License-Identifier: GPL-3.0-or-later
# The program's picture, carried by the library so the app and every test can load it.
qt_add_resources(zvcore "zvruler_resources"
    PREFIX "/"
    BASE resources
    FILES resources/zvruler.png)
