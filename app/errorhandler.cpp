// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/errorhandler.h"

#include "app/messagebox.h"
#include "text/cp1251.h"
#include "text/fileerror.h"

#include <QGuiApplication>

void ShowApplicationError(const QString& message) {
    ShowMessageBox(message, QGuiApplication::applicationDisplayName(), BoxIcon::Critical);
}

QString ErrorMessage(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const FileError& e) {
        return e.Text(); // the file's name as Qt shows file names, not through Windows-1251
    } catch (const std::exception& e) {
        return FromCp1251(e.what());
    } catch (...) {
        return QStringLiteral("Неизвестная ошибка");
    }
}
