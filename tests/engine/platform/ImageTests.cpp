/*
 * Feeds encoded images to Image and compares the resulting pixels, flags and log lines with known
 * values. Inputs come from Image's own encoders or from writePng() and writeGrayJpeg(), which call
 * the libraries directly. kStraight is the common 3x2 source: Image::decode() must return it
 * unchanged, while initWithImageData() must return what premultiplied() computes from it. The
 * failure tests cut or alter encoded bytes and expect an empty image with a log line. The fixture
 * resets the FileUtils singleton around each test, because the encrypted image test sets search
 * paths and a key on it.
 */
#include "engine/base/AutoreleasePool.h"
#include "engine/base/XXTea.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Image.h"
#include "fixtures/PlatformTestUtil.h"

#include <gtest/gtest.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <png.h>
#include <jpeglib.h>

namespace {
using engine::FileUtils;
using engine::Image;
using testutil::LogCapture;
using testutil::TempDir;

using Bytes = std::vector<uint8_t>;

// Writes a PNG in any colour type with libpng directly, independent of the
// encoder under test. `rows` holds the packed rows back to back (16-bit
// samples big-endian, as PNG stores them).
struct PngInput {
    // The depth is bits per sample, not per pixel. At 1 or 4 bits several pixels share a byte,
    // filled from the high bits down, and each row starts on a new byte.
    int width, height, colorType, bitDepth;
    Bytes rows;
    std::vector<png_color> palette;
    // One alpha per palette entry, in palette order. It may be shorter than the palette; entries
    // beyond it are opaque.
    Bytes trnsAlpha;            // palette transparency
    // Borrowed, so it must live until writePng() returns; null means no colour key.
    const png_color_16* trnsColor; // colour-key transparency
    bool interlaced;
};

// libpng calls this many times with pieces of the file, so it has to append. The io pointer is the
// vector given to png_set_write_fn().
void appendToVector(png_structp png, png_bytep data, png_size_t n) {
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + n);
}

// Needs a height of at least 1 and rows of equal length, because the row size is derived from
// both. Palette and transparency must be set before png_write_info(), which writes those chunks
// ahead of the pixels.
Bytes writePng(const PngInput& s) {
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, appendToVector, nullptr);
    png_set_IHDR(png, info, png_uint_32(s.width), png_uint_32(s.height), s.bitDepth, s.colorType,
                 s.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!s.palette.empty()) png_set_PLTE(png, info, s.palette.data(), int(s.palette.size()));
    if (!s.trnsAlpha.empty() || s.trnsColor)
        png_set_tRNS(png, info, s.trnsAlpha.empty() ? nullptr : s.trnsAlpha.data(), int(s.trnsAlpha.size()),
                     s.trnsColor);
    png_write_info(png, info);
    // For kStraight this is 24 / 2 = 12 bytes, three RGBA pixels.
    size_t stride = s.rows.size() / size_t(s.height);
    std::vector<png_bytep> rowPtrs;
    for (int y = 0; y < s.height; ++y) rowPtrs.push_back(const_cast<png_bytep>(s.rows.data()) + size_t(y) * stride);
    // Takes all rows at once, since interlacing goes over the image in several passes and this
    // call runs them itself.
    png_write_image(png, rowPtrs.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

// Produces a JPEG with a single component, one byte per pixel and rows without padding.
Bytes writeGrayJpeg(int w, int h, const Bytes& gray) {
    jpeg_compress_struct c;
    jpeg_error_mgr err;
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* buf = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &buf, &size);
    c.image_width = JDIMENSION(w);
    c.image_height = JDIMENSION(h);
    c.input_components = 1;
    c.in_color_space = JCS_GRAYSCALE;
    // The defaults depend on the input colour space, so that has to be set first.
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 95, TRUE);
    jpeg_start_compress(&c, TRUE);
    while (c.next_scanline < c.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(gray.data()) + size_t(c.next_scanline) * size_t(w);
        jpeg_write_scanlines(&c, &row, 1);
    }
    // Buffer address and size are final only after this call. libjpeg allocated the buffer with
    // malloc, so it is copied out and then freed here.
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    Bytes out(buf, buf + size);
    std::free(buf);
    return out;
}

// Rounds to nearest: 64 at alpha 200 is 12800 / 255 = 50.2, giving 50. Truncating instead would be
// off by one for many values.
uint8_t premul(uint8_t c, uint8_t a) { return uint8_t(std::lround(c * a / 255.0)); }

// Works on its own copy, so kStraight stays intact. Alpha is left as it is, and the length must be
// a multiple of four.
Bytes premultiplied(Bytes rgba) {
    for (size_t i = 0; i < rgba.size(); i += 4)
        for (int k = 0; k < 3; ++k) rgba[i + size_t(k)] = premul(rgba[i + size_t(k)], rgba[i + 3]);
    return rgba;
}

// Copies the pixels, so the result stays valid when the image is loaded again. The image must hold
// data.
Bytes pixelsOf(const Image* img) { return Bytes(img->getData(), img->getData() + img->getDataLen()); }

// A 3x2 image with opaque, half-transparent, fully transparent and nearly
// transparent pixels.
const Bytes kStraight = {
    255, 0,   0,   255, /**/ 200, 100, 50, 128, /**/ 10,  20,  30,  0,
    255, 255, 255, 1,   /**/ 0,   0,   0,  255, /**/ 64,  128, 192, 200,
};

class ImageTest : public ::testing::Test {
protected:
    void SetUp() override { FileUtils::destroyInstance(); }
    void TearDown() override { FileUtils::destroyInstance(); }

    // Uses EXPECT because a fatal assertion cannot be used in a function that returns a value.
    Bytes encoded(const Bytes& rgba, int w, int h) {
        Bytes png;
        EXPECT_TRUE(Image::encodePNG(rgba.data(), w, h, png));
        return png;
    }

    engine::AutoreleasePool pool;
    TempDir tmp;
};

TEST_F(ImageTest, PngRoundTripPremultipliesOnLoad) {
    Bytes png = encoded(kStraight, 3, 2);
    Image::Pixels px;
    ASSERT_TRUE(Image::decode(png.data(), png.size(), px));
    // Lossless includes the invisible pixel: its 10, 20, 30 must survive at alpha 0. Only the
    // premultiplying load below turns it into zeros.
    EXPECT_EQ(px.rgba, kStraight) << "decode keeps straight alpha and is lossless";
    EXPECT_TRUE(px.hasAlpha);

    Image* img = Image::create();
    ASSERT_TRUE(img->initWithImageData(png.data(), png.size()));
    EXPECT_EQ(img->getWidth(), 3);
    EXPECT_EQ(img->getHeight(), 2);
    EXPECT_EQ(img->getDataLen(), 24u);
    EXPECT_TRUE(img->hasAlpha());
    EXPECT_TRUE(img->hasPremultipliedAlpha());
    EXPECT_EQ(img->getFileType(), Image::Format::PNG);
    Bytes got = pixelsOf(img);
    EXPECT_EQ(got, premultiplied(kStraight));
    // The half-transparent pixel spelled out: 200*128/255 = 100.4, 100*128/255 = 50.2, 50*128/255 = 25.1.
    EXPECT_EQ(Bytes(got.begin() + 4, got.begin() + 8), (Bytes{100, 50, 25, 128}));
}

struct ExpandCase {
    const char* name;
    PngInput input;
    Bytes expected; // premultiplied RGBA8
    bool hasAlpha;
};

// Each case is a layout that must end up as 8-bit RGBA. For gray1, 0xa0 is binary 1010 0000, so
// three pixels read white, black, white. For palette4, the nibbles of 0x10 0x10 are 1, 0, 1 and a
// padding 0, so blue, red, blue. The single tRNS entry makes only palette colour 0 half
// transparent, and 255 * 128 / 255 gives its red of 128.
TEST_F(ImageTest, PngColourTypesExpandToRgba8) {
    // The fields are index, red, green, blue and gray, so this names pure green as the transparent
    // colour.
    static const png_color_16 greenKey = {0, 0, 255, 0, 0};
    const std::vector<png_color> redBlue = {{255, 0, 0}, {0, 0, 255}};
    const ExpandCase cases[] = {
        {"gray8", {3, 1, PNG_COLOR_TYPE_GRAY, 8, {0, 128, 255}, {}, {}, nullptr, false},
         {0, 0, 0, 255, 128, 128, 128, 255, 255, 255, 255, 255}, false},
        {"gray1", {3, 1, PNG_COLOR_TYPE_GRAY, 1, {0xa0}, {}, {}, nullptr, false},
         {255, 255, 255, 255, 0, 0, 0, 255, 255, 255, 255, 255}, false},
        {"gray+alpha8", {2, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 8, {100, 128, 7, 255}, {}, {}, nullptr, false},
         {50, 50, 50, 128, 7, 7, 7, 255}, true},
        {"gray16", {1, 1, PNG_COLOR_TYPE_GRAY, 16, {0x80, 0x80}, {}, {}, nullptr, false},
         {128, 128, 128, 255}, false},
        {"palette8+tRNS", {2, 1, PNG_COLOR_TYPE_PALETTE, 8, {0, 1}, redBlue, {128}, nullptr, false},
         {128, 0, 0, 128, 0, 0, 255, 255}, true},
        {"palette4", {3, 1, PNG_COLOR_TYPE_PALETTE, 4, {0x10, 0x10}, redBlue, {}, nullptr, false},
         {0, 0, 255, 255, 255, 0, 0, 255, 0, 0, 255, 255}, false},
        {"rgb8+colour key", {2, 1, PNG_COLOR_TYPE_RGB, 8, {0, 255, 0, 9, 8, 7}, {}, {}, &greenKey, false},
         {0, 0, 0, 0, 9, 8, 7, 255}, true},
        {"rgb16", {1, 1, PNG_COLOR_TYPE_RGB, 16, {0xff, 0xff, 0x80, 0x80, 0x00, 0x00}, {}, {}, nullptr, false},
         {255, 128, 0, 255}, false},
        {"rgba16", {1, 1, PNG_COLOR_TYPE_RGBA, 16, {0xff, 0xff, 0, 0, 0, 0, 0x80, 0x80}, {}, {}, nullptr, false},
         {128, 0, 0, 128}, true},
        {"rgba8 interlaced", {3, 2, PNG_COLOR_TYPE_RGBA, 8, kStraight, {}, {}, nullptr, true},
         premultiplied(kStraight), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes png = writePng(c.input);
        Image* img = Image::create();
        ASSERT_TRUE(img->initWithImageData(png.data(), png.size()));
        EXPECT_EQ(img->getWidth(), c.input.width);
        EXPECT_EQ(img->getHeight(), c.input.height);
        EXPECT_EQ(pixelsOf(img), c.expected);
        EXPECT_EQ(img->hasAlpha(), c.hasAlpha);
    }
}

TEST_F(ImageTest, TruncatedOrDamagedPngFails) {
    Bytes png = encoded(kStraight, 3, 2);
    Image* img = Image::create();
    // Every proper prefix must fail, even one that lacks only the last byte of the end chunk. A
    // fresh capture in each round proves that each failure logs exactly once.
    for (size_t cut = 0; cut < png.size(); ++cut) {
        LogCapture logs;
        EXPECT_FALSE(img->initWithImageData(png.data(), cut)) << "cut at " << cut;
        EXPECT_EQ(logs.lines.size(), 1u) << "cut at " << cut << "\n" << logs.all();
    }
    EXPECT_EQ(img->getData(), nullptr);
    EXPECT_EQ(img->getWidth(), 0);

    Bytes damaged = png;
    // The end chunk takes the last 12 bytes and the IDAT checksum the 4 before it, so 20 from the
    // end falls within the last four data bytes.
    damaged[damaged.size() - 20] ^= 0x55; // inside IDAT: its CRC no longer matches
    LogCapture logs;
    EXPECT_FALSE(img->initWithImageData(damaged.data(), damaged.size()));
    EXPECT_TRUE(logs.contains("Decode PNG failed")) << logs.all();
}

TEST_F(ImageTest, FailedInitLeavesTheImageEmpty) {
    Bytes png = encoded(kStraight, 3, 2);
    Image* img = Image::create();
    ASSERT_TRUE(img->initWithImageData(png.data(), png.size()));
    // The image is already loaded, so this shows that a failed load discards the old pixels
    // instead of keeping them.
    EXPECT_FALSE(img->initWithImageData(png.data(), png.size() / 2));
    EXPECT_EQ(img->getData(), nullptr);
    EXPECT_EQ(img->getDataLen(), 0u);
    EXPECT_EQ(img->getWidth(), 0);
    EXPECT_EQ(img->getFileType(), Image::Format::Unknown);
}

TEST_F(ImageTest, UnknownFormatsFailWithALogLine) {
    // "\x89PNG" and "\xff\xd8" are beginnings of real signatures, too short to settle the format.
    // They must count as unknown rather than be handed to a decoder.
    const std::string inputs[] = {"GIF89a\x01\x00\x01\x00", "", "\x89PNG", "\xff\xd8", "BM this is not supported"};
    for (const auto& in : inputs) {
        LogCapture logs;
        Image* img = Image::create();
        EXPECT_FALSE(img->initWithImageData(reinterpret_cast<const uint8_t*>(in.data()), in.size()));
        EXPECT_TRUE(logs.contains("Unknown image format")) << logs.all();
    }
    Image* img = Image::create();
    // A null pointer must be refused even when the length claims there is data.
    EXPECT_FALSE(img->initWithImageData(nullptr, 10));
}

// Red rises from 0 to 255 across and green does so downwards. Both sides must be at least 2,
// because w - 1 and h - 1 are divisors. Alpha is 77 so that a JPEG coming back opaque cannot be
// mistaken for the source alpha passed through.
Bytes gradient(int w, int h) {
    Bytes rgba;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            rgba.insert(rgba.end(), {uint8_t(x * 255 / (w - 1)), uint8_t(y * 255 / (h - 1)), uint8_t(128), uint8_t(77)});
    return rgba;
}

TEST_F(ImageTest, JpegDecodesOpaqueAndCloseToTheSource) {
    const int w = 32, h = 16;
    Bytes src = gradient(w, h);
    Bytes jpg;
    ASSERT_TRUE(Image::encodeJPEG(src.data(), w, h, jpg));
    Image* img = Image::create();
    ASSERT_TRUE(img->initWithImageData(jpg.data(), jpg.size()));
    EXPECT_EQ(img->getFileType(), Image::Format::JPEG);
    EXPECT_EQ(img->getWidth(), w);
    EXPECT_EQ(img->getHeight(), h);
    EXPECT_FALSE(img->hasAlpha());
    Bytes got = pixelsOf(img);
    ASSERT_EQ(got.size(), src.size());
    int worst = 0;
    for (size_t i = 0; i < got.size(); i += 4) {
        EXPECT_EQ(got[i + 3], 255) << "pixel " << i / 4;
        // Tracks the largest colour error and leaves alpha out. Were the encoder to multiply by
        // alpha, blue would drop from 128 to about 39, far beyond the limit.
        for (size_t k = 0; k < 3; ++k) worst = std::max(worst, std::abs(int(got[i + k]) - int(src[i + k])));
    }
    EXPECT_LE(worst, 12) << "quality 90 on a smooth gradient";
}

TEST_F(ImageTest, GrayJpegExpandsToRgb) {
    Bytes gray(16 * 8);
    // 128 pixels, so the values run from 0 to 254 and fit a byte.
    for (size_t i = 0; i < gray.size(); ++i) gray[i] = uint8_t(i * 2);
    Bytes jpg = writeGrayJpeg(16, 8, gray);
    Image* img = Image::create();
    ASSERT_TRUE(img->initWithImageData(jpg.data(), jpg.size()));
    Bytes got = pixelsOf(img);
    ASSERT_EQ(got.size(), gray.size() * 4);
    for (size_t i = 0; i < gray.size(); ++i) {
        // The three channels must match exactly, as they come from one sample; only the comparison
        // with the source needs room for JPEG loss.
        EXPECT_EQ(got[i * 4], got[i * 4 + 1]);
        EXPECT_EQ(got[i * 4], got[i * 4 + 2]);
        EXPECT_NEAR(got[i * 4], gray[i], 8);
    }
}

TEST_F(ImageTest, TruncatedJpegFails) {
    Bytes src = gradient(16, 16);
    Bytes jpg;
    ASSERT_TRUE(Image::encodeJPEG(src.data(), 16, 16, jpg));
    Image* img = Image::create();
    // Covers prefixes that lack only part of the end marker. A decoder that fills in a missing
    // tail would accept some of these, so they must be treated as failures.
    for (size_t cut = 0; cut < jpg.size(); ++cut) {
        LogCapture logs;
        EXPECT_FALSE(img->initWithImageData(jpg.data(), cut)) << "cut at " << cut;
        EXPECT_EQ(logs.lines.size(), 1u) << "cut at " << cut << "\n" << logs.all();
    }
}

TEST_F(ImageTest, SaveToFileChoosesFormatByExtension) {
    Image* img = Image::create();
    // Marked as not premultiplied, so the saved colours can be compared with kStraight directly.
    ASSERT_TRUE(img->initWithRawData(kStraight.data(), 3, 2, false));
    struct Case {
        const char* name;
        bool toRGB;
        bool ok;
        Image::Format format;
        bool hasAlpha;
    };
    // The extension decides, in any letter case. "dir.v2/out.jpeg" has a dot in its directory that
    // must not count, and "png" is a bare name without an extension.
    const Case cases[] = {
        {"out.png", false, true, Image::Format::PNG, true},
        {"OUT.PNG", true, true, Image::Format::PNG, false},
        {"out.jpg", false, true, Image::Format::JPEG, false},
        {"dir.v2/out.jpeg", false, true, Image::Format::JPEG, false},
        {"out.bmp", false, false, Image::Format::Unknown, false},
        {"png", false, false, Image::Format::Unknown, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture logs;
        std::string path = tmp.file(c.name);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        ASSERT_EQ(img->saveToFile(path, c.toRGB), c.ok);
        if (!c.ok) {
            EXPECT_FALSE(logs.lines.empty());
            // A refused format must not leave an empty or partial file.
            EXPECT_FALSE(std::filesystem::exists(path));
            continue;
        }
        Bytes file = testutil::readAll(path);
        // Judged from the bytes, so a file with the right name but the wrong content is caught.
        EXPECT_EQ(Image::detectFormat(file.data(), file.size()), c.format);
        Image::Pixels px;
        ASSERT_TRUE(Image::decode(file.data(), file.size(), px));
        EXPECT_EQ(px.hasAlpha, c.hasAlpha);
        // Only PNG is compared byte by byte, since JPEG is lossy. Without alpha the fourth byte is
        // skipped, while the colours must still equal the source, neither blended nor multiplied.
        if (c.format == Image::Format::PNG) {
            for (size_t i = 0; i < px.rgba.size(); ++i)
                if (c.hasAlpha || i % 4 != 3) {
                    EXPECT_EQ(px.rgba[i], kStraight[i]) << "byte " << i;
                }
        }
    }
}

TEST_F(ImageTest, RawDataIsCopiedWithItsAlphaState) {
    Bytes src = kStraight;
    Image* img = Image::create();
    ASSERT_TRUE(img->initWithRawData(src.data(), 3, 2, true));
    // Changing the source after loading shows whether the image kept its own copy.
    src[0] = 1;
    EXPECT_EQ(pixelsOf(img), kStraight);
    EXPECT_TRUE(img->hasPremultipliedAlpha());
    EXPECT_EQ(img->getFileType(), Image::Format::RawData);
    ASSERT_TRUE(img->initWithRawData(src.data(), 3, 2, false));
    EXPECT_FALSE(img->hasPremultipliedAlpha());

    LogCapture logs;
    EXPECT_FALSE(img->initWithRawData(src.data(), 0, 2, false));
    EXPECT_FALSE(img->initWithRawData(src.data(), -3, 2, false));
    EXPECT_FALSE(img->initWithRawData(nullptr, 3, 2, false));
    // Must be refused before any pixel is read, because src holds only 24 bytes.
    EXPECT_FALSE(img->initWithRawData(src.data(), Image::kMaxDimension + 1, 1, false));
    EXPECT_EQ(logs.lines.size(), 4u);
}

TEST_F(ImageTest, EncryptedPngLoadsWithTheResourceKey) {
    Bytes png = encoded(kStraight, 3, 2);
    const std::string key = "sprite-key";
    tmp.write("gfx/sprite.png", engine::xxtea::encrypt(png.data(), png.size(),
                                                       reinterpret_cast<const uint8_t*>(key.data()), key.size()));
    FileUtils::getInstance()->setSearchPaths({tmp.path});

    Image* img = Image::create();
    {
        LogCapture logs;
        // Without a key the encrypted bytes go to the decoder as they are, and no image format
        // matches.
        EXPECT_FALSE(img->initWithImageFile("gfx/sprite.png")) << "ciphertext without the key";
        EXPECT_TRUE(logs.contains("Load image(gfx/sprite.png) failed!")) << logs.all();
    }
    FileUtils::getInstance()->setResourceKey(key);
    // The same image object is reused, so a failed load must not prevent a later one.
    ASSERT_TRUE(img->initWithImageFile("gfx/sprite.png"));
    EXPECT_EQ(pixelsOf(img), premultiplied(kStraight));

    LogCapture logs;
    EXPECT_FALSE(img->initWithImageFile("gfx/missing.png"));
    EXPECT_TRUE(logs.contains("gfx/missing.png")) << logs.all();
}

} // namespace
