#pragma once
// Modal message boxes asked for by the core. The window shows them; tests answer them.
// Text and caption are Windows-1251.

#include <string>

enum class MessageIcon { None, Warning };

class MessageSink {
public:
    virtual ~MessageSink() = default;
    // Shows a modal box with one OK button and returns when the user has closed it.
    virtual void ShowMessage(const std::string& text, const std::string& caption,
                             MessageIcon icon) = 0;
};
