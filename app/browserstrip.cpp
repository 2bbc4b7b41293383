// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/browserstrip.h"

#include "strip/webstripfactory.h"
#include "text/fileerror.h"
#include "text/programfiles.h"

#include <QFile>
#include <QFrame>
#include <QLayout>
#include <QPluginLoader>

namespace {

constexpr char ModuleName[] = "murmeli_strip.so";

// The engine, started from a module rather than linked into the program, warns that it
// was not set up before the application object: the program does so on purpose, so that
// a window that never searches loads no engine, and the engine then renders in software.
// Those two warnings alone are kept off standard error.
QtMessageHandler PreviousHandler = nullptr;

void QuietAboutLateStart(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtWarningMsg &&
        (text.startsWith(QStringLiteral("Qt WebEngine seems to be initialized from a plugin")) ||
         text.startsWith(QStringLiteral("WebEngineContext used before QtWebEngineCore::")))) {
        return;
    }
    if (PreviousHandler != nullptr) {
        PreviousHandler(type, context, text);
    }
}

} // namespace

std::filesystem::path StripModulePath() {
    const std::filesystem::path folder = ProgramFolder();
    const std::filesystem::path beside = folder / ModuleName;
    std::error_code error;
    if (std::filesystem::exists(beside, error)) {
        return beside;
    }
    return folder.parent_path() / "lib" / "murmeli" / ModuleName;
}

BrowserStrip::BrowserStrip(QFrame* panel, std::filesystem::path module)
    : panel_(panel), placeholder_(new QWidget(panel)), module_(std::move(module)) {
    placeholder_->setObjectName(QStringLiteral("WebBrowser1Placeholder"));
    placeholder_->setAutoFillBackground(true);
    placeholder_->setBackgroundRole(QPalette::Base);
    placeholder_->setToolTip(
        QStringLiteral("Это окно отображает динамику поиска слов в Интернет-поисковике"));
    panel_->layout()->addWidget(placeholder_);
}

BrowserStrip::~BrowserStrip() {
    Shutdown();
}

WebStrip& BrowserStrip::Engine() {
    if (engine_) {
        return *engine_;
    }
    const QString file = QFile::decodeName(QByteArray::fromStdString(module_.native()));
    QPluginLoader loader(file);
    // The module stays loaded for the rest of the run: the engine cannot be unloaded.
    loader.setLoadHints(QLibrary::PreventUnloadHint);
    QObject* instance = loader.instance();
    auto* factory = qobject_cast<WebStripFactory*>(instance);
    if (factory == nullptr) {
        const QString reason = instance == nullptr ? loader.errorString()
                                                   : QStringLiteral("это не модуль этой программы");
        throw FileError(QStringLiteral("Не удалось загрузить модуль браузера %1 (") + reason +
                            QStringLiteral("). Поиск в Интернете недоступен, остальное работает."),
                        module_);
    }
    if (PreviousHandler == nullptr) {
        PreviousHandler = qInstallMessageHandler(QuietAboutLateStart);
    }
    WebStrip::Handlers handlers{
        [this](const std::string& page) { Q_EMIT PageRead(page); },
        [this](const PageFailure& failure) { Q_EMIT PageFailed(failure); },
    };
    engine_ = factory->Create(panel_, placeholder_, std::move(handlers));
    return *engine_;
}

void BrowserStrip::Navigate(const std::string& address) {
    Engine().Navigate(address);
}

void BrowserStrip::Stop() {
    if (engine_) {
        engine_->Stop();
    }
}

void BrowserStrip::Shutdown() {
    if (engine_) {
        engine_->Shutdown();
    }
}
