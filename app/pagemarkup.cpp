#include "app/pagemarkup.h"

#include "text/cp1251.h"

#include <QFile>
#include <QWebEnginePage>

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
    page->runJavaScript(SerialiserScript(), [done = std::move(done)](const QVariant& result) {
        done(ToCp1251(result.toString()));
    });
}
