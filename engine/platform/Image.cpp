/*
 * Decodes PNG and JPEG bytes into 8-bit RGBA, encodes RGBA back, and keeps one picture with its
 * size and alpha state. initWithImageFile passes the file's bytes to initWithImageData, which
 * picks a decoder by signature and premultiplies the result; saveToFile picks an encoder by
 * extension. Each codec method fills a context and hands it to its run function, and on failure
 * logs the text left there and clears the output. The run functions own the library handles and
 * have to destroy them on each way out, the error jump included.
 */
#include "engine/platform/Image.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

#include <algorithm>
#include <cctype>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>

#include <png.h>
// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>
#include <jerror.h>

namespace engine {

// libpng and libjpeg report errors by longjmp. Every function below that calls
// setjmp keeps its state in a context owned by the caller and holds no local
// with a destructor, so the jump skips nothing and leaves nothing indeterminate.

namespace {

// Bounds the area as well as each side; the product is only computed once both sides are within
// the limit.
bool dimensionsAllowed(uint64_t w, uint64_t h) {
    return w > 0 && h > 0 && w <= uint64_t(Image::kMaxDimension) && h <= uint64_t(Image::kMaxDimension) &&
           w * h <= Image::kMaxPixels;
}

// ---- PNG ----

struct PngReadContext {
    // Borrowed: the bytes must stay valid until the decode returns.
    const uint8_t* data = nullptr;
    size_t len = 0;
    // Stays at or below len, which keeps len - pos in pngRead from wrapping.
    size_t pos = 0;
    Image::Pixels* out = nullptr;
    // One pointer per image row, into out->rgba.
    std::vector<png_bytep> rows;
    char error[256] = {0};
};

struct PngWriteContext {
    const uint8_t* rgba = nullptr;
    int width = 0;
    int height = 0;
    bool toRGB = false;
    std::vector<uint8_t>* out = nullptr;
    // One row packed as RGB, filled when toRGB is set.
    std::vector<uint8_t> row;
    char error[256] = {0};
};

// Saves the message for the caller to log, then jumps to the setjmp of the run function. libpng
// requires that an error handler does not return.
template <class Ctx>
void pngError(png_structp png, png_const_charp message) {
    auto* ctx = static_cast<Ctx*>(png_get_error_ptr(png));
    std::snprintf(ctx->error, sizeof ctx->error, "%s", message ? message : "unknown error");
    png_longjmp(png, 1);
}

// Ancillary-chunk complaints (sRGB profiles and the like) are not worth a log line.
void pngWarning(png_structp, png_const_charp) {}

// Compares n with the bytes left instead of adding it to pos, a sum that could overflow.
void pngRead(png_structp png, png_bytep dst, png_size_t n) {
    auto* ctx = static_cast<PngReadContext*>(png_get_io_ptr(png));
    if (n > ctx->len - ctx->pos) png_error(png, "unexpected end of data");
    std::memcpy(dst, ctx->data + ctx->pos, n);
    ctx->pos += n;
}

void pngWrite(png_structp png, png_bytep src, png_size_t n) {
    auto* ctx = static_cast<PngWriteContext*>(png_get_io_ptr(png));
    ctx->out->insert(ctx->out->end(), src, src + n);
}

void pngFlush(png_structp) {}

// Brings each accepted layout to four bytes per pixel and fills ctx->out. On false, out may be
// partly filled and the caller discards it.
bool runPngDecode(PngReadContext* ctx) {
    png_structp png =
        png_create_read_struct(PNG_LIBPNG_VER_STRING, ctx, pngError<PngReadContext>, pngWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    // A png_error raised below lands here, including the ones from pngRead and the checks in this
    // function.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }

    png_set_read_fn(png, ctx, pngRead);
    // libpng refuses oversized sides while it reads the header; dimensionsAllowed then adds the
    // limit on the area.
    png_set_user_limits(png, Image::kMaxDimension, Image::kMaxDimension);
    png_read_info(png, info);

    png_uint_32 w = 0, h = 0;
    int bitDepth = 0, colorType = 0;
    png_get_IHDR(png, info, &w, &h, &bitDepth, &colorType, nullptr, nullptr, nullptr);
    if (!dimensionsAllowed(w, h)) png_error(png, "image too large");
    // A tRNS chunk carries transparency for files without an alpha channel, so it counts as alpha
    // too.
    bool hasTrns = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    bool hasAlpha = (colorType & PNG_COLOR_MASK_ALPHA) != 0 || hasTrns;

    // From here the transforms build up RGBA. For example, an opaque 4-bit grey sample 0x8 is
    // expanded to 0x88, copied to three channels and given a filler, ending as 88 88 88 ff.
    if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (hasTrns) png_set_tRNS_to_alpha(png);
    if (bitDepth == 16) png_set_scale_16(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    if (!hasAlpha) png_set_filler(png, 0xff, PNG_FILLER_AFTER);
    // Lets libpng merge the passes of an interlaced file into complete rows.
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // The row pointers set below are w * 4 bytes apart, so a longer row would overwrite the next
    // one or run past the buffer.
    if (png_get_rowbytes(png, info) != size_t(w) * 4) png_error(png, "unsupported pixel layout");

    Image::Pixels* out = ctx->out;
    out->width = static_cast<int>(w);
    out->height = static_cast<int>(h);
    out->hasAlpha = hasAlpha;
    // Starting with size_t keeps the product from being computed in 32 bits.
    out->rgba.assign(size_t(w) * h * 4, 0);
    ctx->rows.resize(h);
    for (png_uint_32 y = 0; y < h; ++y) ctx->rows[y] = out->rgba.data() + size_t(y) * w * 4;
    png_read_image(png, ctx->rows.data());
    // Reading through IEND catches a file cut short after the pixel data.
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

// Appends the encoded file to ctx->out through pngWrite. After an error out may hold a partial
// file, which encodePNG clears.
bool runPngEncode(PngWriteContext* ctx) {
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, ctx, pngError<PngWriteContext>, pngWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, ctx, pngWrite, pngFlush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(ctx->width), static_cast<png_uint_32>(ctx->height), 8,
                 ctx->toRGB ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    size_t stride = size_t(ctx->width) * 4;
    ctx->row.resize(size_t(ctx->width) * 3);
    for (int y = 0; y < ctx->height; ++y) {
        const uint8_t* src = ctx->rgba + size_t(y) * stride;
        if (ctx->toRGB) {
            // Drops alpha without blending: the pixel 10 20 30 80 is written as 10 20 30.
            for (int x = 0; x < ctx->width; ++x) std::memcpy(&ctx->row[size_t(x) * 3], src + size_t(x) * 4, 3);
            png_write_row(png, ctx->row.data());
        } else {
            png_write_row(png, const_cast<png_bytep>(src));
        }
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

// ---- JPEG ----

struct JpegError {
    // Must stay the first member: jpegErrorExit casts the pointer to it back to JpegError.
    jpeg_error_mgr pub;
    jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// libjpeg expects this handler not to return. The message is formatted before the jump because the
// code at the landing point destroys cinfo.
void jpegErrorExit(j_common_ptr cinfo) {
    auto* err = reinterpret_cast<JpegError*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    std::longjmp(err->jump, 1);
}

// Recoverable corruption warnings; the decoder carries on.
void jpegOutputMessage(j_common_ptr) {}

// jpeg_std_error fills in the whole handler table, so the two overrides have to come after it.
void installJpegError(JpegError* err) {
    jpeg_std_error(&err->pub);
    err->pub.error_exit = jpegErrorExit;
    err->pub.output_message = jpegOutputMessage;
    err->message[0] = '\0';
}

// The whole file is in memory: running out means the file is truncated. The
// stock memory source would pad with a fake EOI and return a grey image.
void jpegSourceInit(j_decompress_ptr) {}
boolean jpegSourceFill(j_decompress_ptr cinfo) {
    // ERREXIT jumps away through jpegErrorExit, so the return below only satisfies the signature.
    ERREXIT(cinfo, JERR_INPUT_EOF);
    return FALSE;
}
void jpegSourceSkip(j_decompress_ptr cinfo, long count) {
    if (count <= 0) return;
    jpeg_source_mgr* src = cinfo->src;
    // Also keeps bytes_in_buffer, which is unsigned, from wrapping in the subtraction below.
    if (static_cast<unsigned long>(count) > src->bytes_in_buffer) ERREXIT(cinfo, JERR_INPUT_EOF);
    src->next_input_byte += count;
    src->bytes_in_buffer -= static_cast<size_t>(count);
}
void jpegSourceTerm(j_decompress_ptr) {}

// cinfo holds pointers to err and src in the same object, so a context must not be moved or copied
// while it is in use.
struct JpegReadContext {
    jpeg_decompress_struct cinfo;
    JpegError err;
    jpeg_source_mgr src;
    const uint8_t* data = nullptr;
    size_t len = 0;
    Image::Pixels* out = nullptr;
    std::vector<uint8_t> row;
    bool invertedCmyk = false;
};

// Decodes row by row into ctx->out as opaque RGBA. On false the reason is in ctx->err.message and
// out may be partly filled.
bool runJpegDecode(JpegReadContext* ctx) {
    jpeg_decompress_struct* cinfo = &ctx->cinfo;
    // A zeroed struct can be passed to jpeg_destroy_decompress even if creating the decompressor
    // fails.
    std::memset(cinfo, 0, sizeof *cinfo);
    installJpegError(&ctx->err);
    // Has to be set before jpeg_create_decompress, which may already report an error.
    cinfo->err = &ctx->err.pub;
    if (setjmp(ctx->err.jump)) {
        jpeg_destroy_decompress(cinfo);
        return false;
    }
    jpeg_create_decompress(cinfo);

    ctx->src.next_input_byte = ctx->data;
    ctx->src.bytes_in_buffer = ctx->len;
    ctx->src.init_source = jpegSourceInit;
    ctx->src.fill_input_buffer = jpegSourceFill;
    ctx->src.skip_input_data = jpegSourceSkip;
    ctx->src.resync_to_restart = jpeg_resync_to_restart;
    ctx->src.term_source = jpegSourceTerm;
    cinfo->src = &ctx->src;

    // TRUE makes a stream that holds only tables and no image an error.
    jpeg_read_header(cinfo, TRUE);
    if (!dimensionsAllowed(cinfo->image_width, cinfo->image_height)) {
        // This exit does not pass through jpegErrorExit, so it writes its own message for the
        // caller to log.
        std::snprintf(ctx->err.message, sizeof ctx->err.message, "image too large");
        jpeg_destroy_decompress(cinfo);
        return false;
    }
    // libjpeg converts YCCK to CMYK but not CMYK to RGB, so four-channel files come out as CMYK
    // and the row loop does the last step. Grey stays at one channel and is spread there too.
    switch (cinfo->jpeg_color_space) {
    case JCS_GRAYSCALE: cinfo->out_color_space = JCS_GRAYSCALE; break;
    case JCS_CMYK:
    case JCS_YCCK: cinfo->out_color_space = JCS_CMYK; break;
    default: cinfo->out_color_space = JCS_RGB; break;
    }
    // Files with the Adobe marker are taken to store CMYK inverted, with 255 meaning no ink.
    ctx->invertedCmyk = cinfo->saw_Adobe_marker;
    jpeg_start_decompress(cinfo);

    const JDIMENSION w = cinfo->output_width, h = cinfo->output_height;
    const int comps = cinfo->output_components;
    // The row loop knows only these three layouts; another count would make it misread the row.
    if (!dimensionsAllowed(w, h) || (comps != 1 && comps != 3 && comps != 4)) ERREXIT(cinfo, JERR_CONVERSION_NOTIMPL);

    Image::Pixels* out = ctx->out;
    out->width = static_cast<int>(w);
    out->height = static_cast<int>(h);
    out->hasAlpha = false;
    out->rgba.assign(size_t(w) * h * 4, 0);
    ctx->row.resize(size_t(w) * size_t(comps));

    while (cinfo->output_scanline < h) {
        // Taken before the read, because jpeg_read_scanlines advances output_scanline.
        size_t y = cinfo->output_scanline;
        JSAMPROW rowPtr = ctx->row.data();
        if (jpeg_read_scanlines(cinfo, &rowPtr, 1) != 1) ERREXIT(cinfo, JERR_INPUT_EOF);
        const uint8_t* s = ctx->row.data();
        uint8_t* d = out->rgba.data() + y * w * 4;
        for (JDIMENSION x = 0; x < w; ++x, d += 4) {
            if (comps == 1) {
                d[0] = d[1] = d[2] = s[x];
            } else if (comps == 3) {
                std::memcpy(d, s + size_t(x) * 3, 3);
            } else {
                const uint8_t* p = s + size_t(x) * 4;
                unsigned c = p[0], m = p[1], yy = p[2], k = p[3];
                // After this 255 means no ink in either case. Without the marker, c = 55 and k =
                // 155 become 200 and 100, and red is (200 * 100 + 127) / 255 = 78.
                if (!ctx->invertedCmyk) { c = 255 - c; m = 255 - m; yy = 255 - yy; k = 255 - k; }
                d[0] = uint8_t((c * k + 127) / 255);
                d[1] = uint8_t((m * k + 127) / 255);
                d[2] = uint8_t((yy * k + 127) / 255);
            }
            d[3] = 255;
        }
    }
    // Reads on to the end marker, so a file cut off after its last row still fails.
    jpeg_finish_decompress(cinfo);
    jpeg_destroy_decompress(cinfo);
    return true;
}

// libjpeg writes into buffer and the three callbacks move the bytes to out. pub must stay first,
// because they cast cinfo->dest back to this type.
struct JpegDest {
    jpeg_destination_mgr pub;
    std::vector<uint8_t>* out;
    JOCTET buffer[16384];
};

void jpegDestInit(j_compress_ptr cinfo) {
    auto* dest = reinterpret_cast<JpegDest*>(cinfo->dest);
    dest->pub.next_output_byte = dest->buffer;
    dest->pub.free_in_buffer = sizeof dest->buffer;
}
// Called when the buffer is full. The whole buffer is taken, since free_in_buffer need not be
// current at this point.
boolean jpegDestEmpty(j_compress_ptr cinfo) {
    auto* dest = reinterpret_cast<JpegDest*>(cinfo->dest);
    dest->out->insert(dest->out->end(), dest->buffer, dest->buffer + sizeof dest->buffer);
    dest->pub.next_output_byte = dest->buffer;
    dest->pub.free_in_buffer = sizeof dest->buffer;
    return TRUE;
}
// jpeg_finish_compress calls this to hand over the remainder: with 16000 bytes free, 16384 - 16000
// = 384 are appended.
void jpegDestTerm(j_compress_ptr cinfo) {
    auto* dest = reinterpret_cast<JpegDest*>(cinfo->dest);
    size_t used = sizeof dest->buffer - dest->pub.free_in_buffer;
    dest->out->insert(dest->out->end(), dest->buffer, dest->buffer + used);
}

// cinfo points at err and dest inside the same object, so the context has to stay in place while
// encoding.
struct JpegWriteContext {
    jpeg_compress_struct cinfo;
    JpegError err;
    JpegDest dest;
    const uint8_t* rgba = nullptr;
    int width = 0;
    int height = 0;
    int quality = 90;
    std::vector<uint8_t> row;
};

// Encodes row by row into ctx->dest.out. After an error that vector may hold a partial file, which
// encodeJPEG clears.
bool runJpegEncode(JpegWriteContext* ctx) {
    jpeg_compress_struct* cinfo = &ctx->cinfo;
    std::memset(cinfo, 0, sizeof *cinfo);
    installJpegError(&ctx->err);
    cinfo->err = &ctx->err.pub;
    if (setjmp(ctx->err.jump)) {
        jpeg_destroy_compress(cinfo);
        return false;
    }
    jpeg_create_compress(cinfo);
    ctx->dest.pub.init_destination = jpegDestInit;
    ctx->dest.pub.empty_output_buffer = jpegDestEmpty;
    ctx->dest.pub.term_destination = jpegDestTerm;
    cinfo->dest = &ctx->dest.pub;

    cinfo->image_width = static_cast<JDIMENSION>(ctx->width);
    cinfo->image_height = static_cast<JDIMENSION>(ctx->height);
    cinfo->input_components = 3;
    cinfo->in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so that is set first; they also reset the quality, so
    // jpeg_set_quality follows.
    jpeg_set_defaults(cinfo);
    jpeg_set_quality(cinfo, ctx->quality, TRUE);
    jpeg_start_compress(cinfo, TRUE);
    ctx->row.resize(size_t(ctx->width) * 3);
    // jpeg_write_scanlines advances next_scanline, which also selects the source row.
    while (cinfo->next_scanline < cinfo->image_height) {
        const uint8_t* src = ctx->rgba + size_t(cinfo->next_scanline) * size_t(ctx->width) * 4;
        for (int x = 0; x < ctx->width; ++x) std::memcpy(&ctx->row[size_t(x) * 3], src + size_t(x) * 4, 3);
        JSAMPROW rowPtr = ctx->row.data();
        jpeg_write_scanlines(cinfo, &rowPtr, 1);
    }
    jpeg_finish_compress(cinfo);
    jpeg_destroy_compress(cinfo);
    return true;
}

std::string lowerExtension(const std::string& path) {
    size_t slash = path.find_last_of('/');
    size_t dot = path.find_last_of('.');
    // A dot before the last slash belongs to a directory: "shots.d/a" has no extension, while
    // "shots.d/a.PNG" gives ".png".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return std::string();
    std::string ext = path.substr(dot);
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}

} // namespace

Image* Image::create() { return autoreleased(new Image()); }

// The init methods start with this, so a failed load leaves an empty image instead of the former
// picture.
void Image::reset() {
    _data.clear();
    _width = _height = 0;
    _hasAlpha = _premultiplied = false;
    _format = Format::Unknown;
}

// Goes by the leading bytes, not by a file name. Each length test comes before the reads it
// covers.
Image::Format Image::detectFormat(const uint8_t* data, size_t len) {
    static const uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (!data) return Format::Unknown;
    if (len >= 8 && std::memcmp(data, kPngSignature, 8) == 0) return Format::PNG;
    if (len >= 3 && data[0] == 0xff && data[1] == 0xd8 && data[2] == 0xff) return Format::JPEG;
    return Format::Unknown;
}

bool Image::decodePNG(const uint8_t* data, size_t len, Pixels& out) {
    out = Pixels();
    PngReadContext ctx;
    ctx.data = data;
    // Null data counts as zero bytes, so the decode fails at its first read.
    ctx.len = data ? len : 0;
    ctx.out = &out;
    if (!runPngDecode(&ctx)) {
        log("Decode PNG failed: %s", ctx.error[0] ? ctx.error : "out of memory");
        out = Pixels();
        return false;
    }
    return true;
}

bool Image::decodeJPEG(const uint8_t* data, size_t len, Pixels& out) {
    out = Pixels();
    auto ctx = std::make_unique<JpegReadContext>();
    ctx->data = data;
    ctx->len = data ? len : 0;
    ctx->out = &out;
    if (!runJpegDecode(ctx.get())) {
        log("Decode JPEG failed: %s", ctx->err.message[0] ? ctx->err.message : "unknown error");
        out = Pixels();
        return false;
    }
    return true;
}

// Leaves the colours as the file stores them, not multiplied by alpha; out is reset even when the
// format is unknown.
bool Image::decode(const uint8_t* data, size_t len, Pixels& out) {
    switch (detectFormat(data, len)) {
    case Format::PNG: return decodePNG(data, len, out);
    case Format::JPEG: return decodeJPEG(data, len, out);
    default:
        out = Pixels();
        log("Unknown image format (%zu bytes)", data ? len : size_t(0));
        return false;
    }
}

// Works in place on RGBA. With alpha 128 a channel of 200 becomes (25600 + 127) / 255 = 100, and
// with alpha 0 it becomes 0. Running it twice on the same pixels would darken them again.
void Image::premultiplyAlpha(uint8_t* p, size_t pixelCount) {
    for (size_t i = 0; i < pixelCount; ++i, p += 4) {
        unsigned a = p[3];
        if (a == 255) continue;
        // (x + 127) / 255 rounds x / 255 to nearest for integer x.
        p[0] = uint8_t((p[0] * a + 127) / 255);
        p[1] = uint8_t((p[1] * a + 127) / 255);
        p[2] = uint8_t((p[2] * a + 127) / 255);
    }
}

bool Image::initWithImageData(const uint8_t* data, size_t len) {
    reset();
    Pixels px;
    if (!decode(data, len, px)) return false;
    Format format = detectFormat(data, len);
    if (px.hasAlpha) premultiplyAlpha(px.rgba.data(), size_t(px.width) * size_t(px.height));
    // Takes over the decoded buffer without copying it.
    _data.swap(px.rgba);
    _width = px.width;
    _height = px.height;
    _hasAlpha = px.hasAlpha;
    // Opaque pixels are the same either way.
    _premultiplied = true;
    _format = format;
    return true;
}

bool Image::initWithImageFile(const std::string& path) {
    reset();
    std::vector<uint8_t> bytes = FileUtils::getInstance()->getResourceData(path);
    if (bytes.empty() || !initWithImageData(bytes.data(), bytes.size())) {
        log("Load image(%s) failed!", path.c_str());
        return false;
    }
    return true;
}

// Copies width * height * 4 bytes, so rgba must hold at least that many. The pixels are not
// changed or examined: alpha is assumed present, and premultiplied just records what the caller
// states.
bool Image::initWithRawData(const uint8_t* rgba, int width, int height, bool premultiplied) {
    reset();
    // Negative sizes are mapped to 0, which dimensionsAllowed rejects.
    if (!rgba || !dimensionsAllowed(uint64_t(width > 0 ? width : 0), uint64_t(height > 0 ? height : 0))) {
        log("Image raw data rejected: %dx%d", width, height);
        return false;
    }
    _data.assign(rgba, rgba + size_t(width) * size_t(height) * 4);
    _width = width;
    _height = height;
    _hasAlpha = true;
    _premultiplied = premultiplied;
    _format = Format::RawData;
    return true;
}

// rgba must hold width * height * 4 bytes and must not point into out, which is cleared before the
// pixels are read.
bool Image::encodePNG(const uint8_t* rgba, int width, int height, std::vector<uint8_t>& out, bool toRGB) {
    out.clear();
    if (!rgba || width <= 0 || height <= 0 || !dimensionsAllowed(uint64_t(width), uint64_t(height))) {
        log("Encode PNG failed: bad image %dx%d", width, height);
        return false;
    }
    PngWriteContext ctx;
    ctx.rgba = rgba;
    ctx.width = width;
    ctx.height = height;
    ctx.toRGB = toRGB;
    ctx.out = &out;
    if (!runPngEncode(&ctx)) {
        log("Encode PNG failed: %s", ctx.error[0] ? ctx.error : "out of memory");
        out.clear();
        return false;
    }
    return true;
}

bool Image::encodeJPEG(const uint8_t* rgba, int width, int height, std::vector<uint8_t>& out, int quality) {
    out.clear();
    if (!rgba || width <= 0 || height <= 0 || !dimensionsAllowed(uint64_t(width), uint64_t(height))) {
        log("Encode JPEG failed: bad image %dx%d", width, height);
        return false;
    }
    // The context carries a 16 KB output buffer, so it goes on the heap instead of the stack.
    auto ctx = std::make_unique<JpegWriteContext>();
    ctx->rgba = rgba;
    ctx->width = width;
    ctx->height = height;
    // Out-of-range values are accepted and limited: 0 becomes 1 and 250 becomes 100.
    ctx->quality = std::clamp(quality, 1, 100);
    ctx->dest.out = &out;
    if (!runJpegEncode(ctx.get())) {
        log("Encode JPEG failed: %s", ctx->err.message[0] ? ctx->err.message : "unknown error");
        out.clear();
        return false;
    }
    return true;
}

// The extension chooses the format, in either case of letters. isToRGB matters only for PNG, as
// the JPEG encoder drops alpha anyway.
bool Image::saveToFile(const std::string& path, bool isToRGB) const {
    if (_data.empty()) {
        log("Save image(%s) failed: the image is empty", path.c_str());
        return false;
    }
    std::string ext = lowerExtension(path);
    std::vector<uint8_t> bytes;
    bool ok;
    if (ext == ".png") {
        ok = encodePNG(_data.data(), _width, _height, bytes, isToRGB);
    } else if (ext == ".jpg" || ext == ".jpeg") {
        ok = encodeJPEG(_data.data(), _width, _height, bytes, 90);
    } else {
        log("Save image(%s) failed: only .png and .jpg are supported", path.c_str());
        return false;
    }
    // A failed encode stops here, so an existing file at path is left as it was.
    return ok && FileUtils::getInstance()->writeToFile(path, bytes);
}

} // namespace engine
