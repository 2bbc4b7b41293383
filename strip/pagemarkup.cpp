// SPDX-License-Identifier: GPL-3.0-or-later
#include "strip/pagemarkup.h"

#include "text/cp1251.h"

#include <QFile>
#include <QWebEnginePage>
#include <QWebEngineScript>

static void InitResources() {
    // The script is compiled into the program library; a static library's resources
    // must be registered by hand.
    Q_INIT_RESOURCE(resources);
}

namespace {

const QString& SerialiserScript() {
    static const QString script = [] {
        InitResources();
        QFile file(QStringLiteral(":/pagemarkup.js"));
        file.open(QIODevice::ReadOnly);
        return QString::fromUtf8(file.readAll());
    }();
    return script;
}

} // namespace

void ReadPageMarkup(QWebEnginePage* page, std::function<void(const std::string&)> done) {
    // In the application's own script world the page's scripts cannot reach the
    // serialiser: built-ins and DOM accessors that a page redefines stay as they are here.
    page->runJavaScript(
        SerialiserScript(), QWebEngineScript::ApplicationWorld,
        [done = std::move(done)](const QVariant& result) { done(ToCp1251(result.toString())); });
}
