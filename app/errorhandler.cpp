// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/errorhandler.h"

#include "app/messagebox.h"
#include "text/cp1251.h"
#include "text/fileerror.h"

#include <QGuiApplication>

#include <new>

void ShowApplicationError(const QString& message) {
    ShowMessageBox(message, QGuiApplication::applicationDisplayName(), BoxIcon::Critical);
}

QString OutOfMemoryText() {
    return QStringLiteral("Не хватает памяти: действие прервано. Программа продолжает работу; "
                          "закройте другие программы или возьмите файл поменьше.");
}

QString ErrorMessage(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::bad_alloc&) {
        // Never the exception's own text: what ran out is said in the window's words.
        return OutOfMemoryText();
    } catch (const FileError& e) {
        return e.Text(); // the file's name as Qt shows file names, not through Windows-1251
    } catch (const std::exception& e) {
        return FromCp1251(e.what());
    } catch (...) {
        return QStringLiteral("Неизвестная ошибка");
    }
}
