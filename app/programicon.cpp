// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/programicon.h"

#include "app/svgiconengine.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace {

// The program's icon as an icon theme holds it: a file of that name in the apps folder of
// one of a theme's sizes. Looking for the file takes a few dozen folder look-ups, where
// Qt's own search reads and parses every theme's index first.
bool InstalledInATheme(const QStringList& searchPaths) {
    static const QStringList Files = {QStringLiteral("murmeli.svg"), QStringLiteral("murmeli.png"),
                                      QStringLiteral("murmeli.xpm")};
    for (const QString& path : searchPaths) {
        const QDir base(path);
        for (const QString& theme : base.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            const QDir themeDir(base.filePath(theme));
            for (const QString& size : themeDir.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
                for (const QString& file : Files) {
                    if (QFileInfo::exists(
                            themeDir.filePath(size + QStringLiteral("/apps/") + file))) {
                        return true;
                    }
                }
            }
        }
    }
    return false;
}

} // namespace

QIcon ProgramIcon() {
    // The icon's resource lives in a static library: nothing would pull it in otherwise.
    Q_INIT_RESOURCE(icon);
    // The built-in SVG is drawn at the size the desktop asks for, when it asks.
    QIcon builtIn(new SvgIconEngine(QStringLiteral(":/murmeli/murmeli.svg")));
    if (!InstalledInATheme(QIcon::themeSearchPaths())) {
        return builtIn;
    }
    return QIcon::fromTheme(QStringLiteral("murmeli"), builtIn);
}
