#pragma once

namespace elf {

// The application's embedded web view, which lives on the Java side; this
// class only forwards. No state of its own.
class WebView {
public:
    static WebView* getInstance();

    // A rectangle in design points, placed in pixels through the GL view's
    // scale and viewport (letterboxing included).
    void addWebViewLogic(float x, float y, float w, float h);
    void addWebViewPixel(int x, int y, int w, int h);
    void removeWebView();
    void setVisible(int visible);
    void setBackgroundResource(int resource);
    // No effect on this platform.
    void setBackgroundResource(const char* file);
    void setBackgroundColor(int color);
    void gotoURL(const char* url);
    // "file://" addresses are resolved through the file search, else sent in
    // the application-asset form.
    void updateURL(const char* url);

    // No effect on this platform.
    const char* stringByEvaluatingJavaScriptFromString(const char* script);
    void scrollEnabled(bool enabled);
    void clearHTTPHeaderField();
    void setKeyValueforHTTPHeaderField(const char* key, const char* value);
    void setRequestListener(int handler);
    void setRequestListener(void* listener);
    const char* onRequestCatched(const char* request);

private:
    WebView() = default;
};

} // namespace elf
