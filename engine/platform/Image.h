#pragma once
#include "engine/base/Ref.h"
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// A decoded bitmap: RGBA8888, rows top to bottom. Decoded PNG and JPEG data
// carries premultiplied alpha.
class Image : public Ref {
public:
    enum class Format { Unknown, PNG, JPEG, RawData };

    // Larger images are refused before any pixel memory is taken.
    static constexpr int kMaxDimension = 16384;
    static constexpr uint64_t kMaxPixels = uint64_t(8192) * 8192;

    static Image* create();
    Image() = default;

    // PNG or JPEG, told apart by signature. False with a log line for damaged,
    // truncated or unknown data; the image is then empty.
    bool initWithImageData(const uint8_t* data, size_t len);
    // Through FileUtils::getResourceData, so packed resources are decrypted.
    bool initWithImageFile(const std::string& path);
    // Copies width*height*4 bytes; `premultiplied` states what the bytes hold.
    bool initWithRawData(const uint8_t* rgba, int width, int height, bool premultiplied);

    int getWidth() const { return _width; }
    int getHeight() const { return _height; }
    const uint8_t* getData() const { return _data.empty() ? nullptr : _data.data(); }
    size_t getDataLen() const { return _data.size(); }
    bool hasPremultipliedAlpha() const { return _premultiplied; }
    bool hasAlpha() const { return _hasAlpha; }
    Format getFileType() const { return _format; }
    int getBitsPerComponent() const { return 8; }

    // Format by extension: .png (RGBA, or RGB when isToRGB) or .jpg/.jpeg
    // (quality 90). The stored pixels are written unchanged.
    bool saveToFile(const std::string& path, bool isToRGB = false) const;

    // Pixels as the file holds them: straight (not premultiplied) alpha.
    struct Pixels {
        int width = 0;
        int height = 0;
        bool hasAlpha = false;
        std::vector<uint8_t> rgba;
    };
    static Format detectFormat(const uint8_t* data, size_t len);
    static bool decode(const uint8_t* data, size_t len, Pixels& out);
    static bool decodePNG(const uint8_t* data, size_t len, Pixels& out);
    static bool decodeJPEG(const uint8_t* data, size_t len, Pixels& out);
    static bool encodePNG(const uint8_t* rgba, int width, int height, std::vector<uint8_t>& out, bool toRGB = false);
    // Alpha is dropped.
    static bool encodeJPEG(const uint8_t* rgba, int width, int height, std::vector<uint8_t>& out, int quality = 90);
    // rgb = rgb * a / 255, rounded.
    static void premultiplyAlpha(uint8_t* rgba, size_t pixelCount);

private:
    void reset();

    std::vector<uint8_t> _data;
    int _width = 0;
    int _height = 0;
    bool _hasAlpha = false;
    bool _premultiplied = false;
    Format _format = Format::Unknown;
};

} // namespace engine
