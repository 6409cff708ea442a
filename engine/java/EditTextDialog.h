#pragma once
#include "engine/java/JniHelper.h"
#include <deque>
#include <mutex>
#include <optional>
#include <string>

namespace engine {
namespace java {

// Desktop stand-in for the Java text-entry dialog. Nobody types here: the
// answers come from a queue the host fills (the player's input timeline, a
// test). While the dialog shows, the first queued answer closes it at the next
// frame, and its text reaches nativeSetEditTextDialogResult on the main thread,
// cut to the dialog's maximum length (in characters) when one is set.
class EditTextDialog {
public:
    struct Request {
        std::string title, message;
        int inputMode = 0, inputFlag = 0, returnType = 0, maxLength = -1;
    };

    static EditTextDialog* getInstance();
    static void registerMethods();
    static JniValue showEditTextDialog(const JniArgs& args);

    // Host side; safe from any thread.
    void pushAnswer(const std::string& text);
    // Closes the dialog leaving the text it opened with.
    void pushCancel();
    size_t pendingAnswers() const;
    // Closes any dialog without answering and drops queued answers.
    void reset();

    bool isShowing() const;
    Request lastRequest() const;
    unsigned int showCount() const;

private:
    EditTextDialog() = default;
    void show(const Request& request);
    void poll();

    mutable std::mutex _mutex;
    std::deque<std::optional<std::string>> _answers; // nullopt = cancel
    bool _showing = false;
    Request _request;
    unsigned int _shown = 0;
    bool _listening = false;
};

} // namespace java
} // namespace engine
