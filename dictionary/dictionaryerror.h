#pragma once
// The error that ends a word list action: the file could not be opened, read or written.
// The text (what()) is Windows-1251 and names the file; the application's error handler
// shows it in a message box.

#include <stdexcept>
#include <string>

class DictionaryError : public std::runtime_error {
public:
    explicit DictionaryError(const std::string& message) : std::runtime_error(message) {}
};
