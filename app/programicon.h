// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's icon for its windows (task bar, Alt-Tab): "murmeli" from the icon theme,
// as the installed menu entry names it, where an icon theme holds a file of that name;
// else, without a search of the themes, the SVG built into the program.

#include <QIcon>

QIcon ProgramIcon();
