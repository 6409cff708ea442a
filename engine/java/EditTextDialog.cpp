/*
 * Plays the Java text dialog: a request arriving through JniHelper becomes the current one, and a
 * per-frame poll pairs it with the oldest queued answer and passes the text on. The mutex guards
 * the request, the queue, the showing flag and the count, since the host may push answers from
 * other threads. Answers pushed before a dialog opens wait for it.
 */
#include "engine/java/EditTextDialog.h"
#include "engine/java/EngineHelperJni.h"
#include "engine/java/JavaClasses.h"
#include "engine/scene/Director.h"
#include "engine/text/Utf8.h"

namespace engine {
namespace java {

EditTextDialog* EditTextDialog::getInstance() {
    // Never deleted, so the `this` captured by the frame listener stays valid.
    static EditTextDialog* instance = new EditTextDialog();
    return instance;
}

void EditTextDialog::registerMethods() {
    JniHelper::registerStaticMethod(kHelperClass, kShowEditTextDialogMethod, kShowEditTextDialogSignature,
                                    &EditTextDialog::showEditTextDialog);
}

JniValue EditTextDialog::showEditTextDialog(const JniArgs& a) {
    Request r;
    // A null Java string holds no std::string and leaves the field empty. The integers need no
    // such test, because JniHelper::call has already converted them to the signature's types.
    if (auto* t = std::get_if<std::string>(&a[0])) r.title = *t;
    if (auto* m = std::get_if<std::string>(&a[1])) r.message = *m;
    r.inputMode = std::get<int32_t>(a[2]);
    r.inputFlag = std::get<int32_t>(a[3]);
    r.returnType = std::get<int32_t>(a[4]);
    r.maxLength = std::get<int32_t>(a[5]);
    getInstance()->show(r);
    return JniValue();
}

void EditTextDialog::show(const Request& request) {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _request = request;
        _showing = true;
        ++_shown;
    }
    // One listener serves all later dialogs; poll returns early while nothing shows.
    if (!_listening) {
        // Answers are looked at once per frame, as a dialog's result would be
        // posted to the GL thread.
        _listening = true;
        Director::getInstance()->addFrameListener([this] { poll(); });
    }
}

void EditTextDialog::poll() {
    std::string text;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        if (!_showing || _answers.empty()) return;
        std::optional<std::string> answer = _answers.front();
        _answers.pop_front();
        _showing = false;
        text = answer ? *answer : _request.message;
        // A cancel hands back the opening message uncut. With maxLength 3 the answer "hello"
        // becomes "hel"; zero or less means no limit.
        if (answer && _request.maxLength > 0 && utf8::length(text) > size_t(_request.maxLength))
            text = utf8::prefix(text, size_t(_request.maxLength));
    }
    // Runs after the lock is released, because the receiver may open another dialog and show()
    // takes the same non-recursive mutex.
    nativeSetEditTextDialogResult(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

void EditTextDialog::pushAnswer(const std::string& text) {
    std::lock_guard<std::mutex> lock(_mutex);
    _answers.emplace_back(text);
}

void EditTextDialog::pushCancel() {
    std::lock_guard<std::mutex> lock(_mutex);
    _answers.emplace_back(std::nullopt);
}

size_t EditTextDialog::pendingAnswers() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _answers.size();
}

void EditTextDialog::reset() {
    std::lock_guard<std::mutex> lock(_mutex);
    _answers.clear();
    _showing = false;
}

bool EditTextDialog::isShowing() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _showing;
}

EditTextDialog::Request EditTextDialog::lastRequest() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _request;
}

unsigned int EditTextDialog::showCount() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _shown;
}

} // namespace java
} // namespace engine
