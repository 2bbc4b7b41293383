// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/browserstrip.h"

#include "strip/webstripfactory.h"
#include "text/fileerror.h"
#include "text/filename.h"
#include "text/programfiles.h"

#include <QFile>
#include <QFrame>
#include <QLayout>
#include <QPluginLoader>

namespace {

constexpr char ModuleName[] = "murmeli_strip.so";

// The engine, started from a module rather than linked into the program, warns that it
// was not set up before the application object (the shared OpenGL context that
// Qt::AA_ShareOpenGLContexts would make at start), and then that it found no OpenGL to
// draw with. The program does so on purpose: the shared context would double the
// window's start time and its memory at every start (MurmeliApplication), for an engine
// that most runs never load; the engine draws the strip's static pages in software
// instead. Those warnings alone, the same at every first search and nothing a user can
// act on, are kept off standard error; every other message goes on as before.
QtMessageHandler PreviousHandler = nullptr;

bool IsLateStartWarning(const QString& text) {
    return text.startsWith(QStringLiteral("Qt WebEngine seems to be initialized from a plugin")) ||
           text.startsWith(QStringLiteral("WebEngineContext used before QtWebEngineCore::")) ||
           text.trimmed() == QStringLiteral("No suitable graphics backend found");
}

void QuietAboutLateStart(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtWarningMsg && IsLateStartWarning(text)) {
        return;
    }
    if (PreviousHandler != nullptr) {
        PreviousHandler(type, context, text);
    }
}

} // namespace

std::vector<std::filesystem::path> StripModulePlaces() {
    const std::filesystem::path folder = ProgramFolder();
    return {folder / ModuleName, folder.parent_path() / "lib" / "murmeli" / ModuleName};
}

BrowserStrip::BrowserStrip(QFrame* panel, std::vector<std::filesystem::path> modules)
    : panel_(panel), placeholder_(new QWidget(panel)), modules_(std::move(modules)) {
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
    // The engine's library warns as soon as it is loaded.
    if (PreviousHandler == nullptr) {
        PreviousHandler = qInstallMessageHandler(QuietAboutLateStart);
    }
    WebStripFactory* factory = nullptr;
    QStringList looked; // what each place held, for the message
    for (const std::filesystem::path& place : modules_) {
        std::error_code error;
        const std::filesystem::file_status status = std::filesystem::status(place, error);
        const QString name = looked.isEmpty() ? QStringLiteral("%1") : FileNameText(place);
        if (std::filesystem::is_directory(status)) {
            looked << name + QStringLiteral(" — это папка, а не файл");
            continue;
        }
        if (!std::filesystem::exists(status)) {
            looked << name + QStringLiteral(" — нет такого файла");
            continue;
        }
        QPluginLoader loader(QFile::decodeName(QByteArray::fromStdString(place.native())));
        // The module stays loaded for the rest of the run: the engine cannot be unloaded.
        loader.setLoadHints(QLibrary::PreventUnloadHint);
        QObject* instance = loader.instance();
        factory = qobject_cast<WebStripFactory*>(instance);
        if (factory != nullptr) {
            break;
        }
        looked << name + QStringLiteral(" — ") +
                      (instance == nullptr ? loader.errorString()
                                           : QStringLiteral("это не модуль этой программы"));
    }
    if (factory == nullptr) {
        // The first place goes in as the error's file, the others by name.
        throw FileError(QStringLiteral("Не удалось загрузить модуль браузера murmeli_strip.so: ") +
                            looked.join(QStringLiteral("; ")) +
                            QStringLiteral(". Поиск в Интернете недоступен, остальное работает."),
                        modules_.empty() ? std::filesystem::path() : modules_.front());
    }
    WebStrip::Handlers handlers{
        [this](const std::string& page, const std::string& address) {
            Q_EMIT PageRead(page, address);
        },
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

void BrowserStrip::ShowAnswer(const std::string& html) {
    Engine().ShowAnswer(html);
}

void BrowserStrip::Shutdown() {
    if (engine_) {
        engine_->Shutdown();
    }
}
