// SPDX-License-Identifier: Apache-2.0
#include "engine/scene/TextureCache.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <png.h>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace engine {

TextureCache& TextureCache::getInstance() {
    static TextureCache cache;
    return cache;
}

// Only the fixed start of the file is looked at: 8 signature bytes, a 4-byte chunk length, "IHDR"
// at offset 12, then the width at 16 and the height at 20, 24 bytes in all. On false, width and
// height are left untouched.
bool TextureCache::readPngSize(const std::string& bytes, int& width, int& height) {
    static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (bytes.size() < 24 || std::memcmp(bytes.data(), sig, 8) != 0 || bytes.compare(12, 4, "IHDR") != 0)
        return false;
    // PNG numbers are big-endian. The bytes are read as unsigned so that values above 127 do not
    // sign-extend: 00 00 04 58 gives 1112.
    auto be32 = [&](size_t at) {
        auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + at);
        return static_cast<unsigned>(p[0]) << 24 | static_cast<unsigned>(p[1]) << 16 |
               static_cast<unsigned>(p[2]) << 8 | p[3];
    };
    unsigned w = be32(16), h = be32(20);
    // A value above 0x7fffffff would turn negative in the int results.
    if (w == 0 || h == 0 || w > 0x7fffffffu || h > 0x7fffffffu) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

namespace {

/// libpng's reads from memory and its errors, which unwind to the decoder's setjmp.
struct PngSource {
    // Not owned: the string must outlive the decoding.
    const std::string* bytes;
    size_t at = 0;
    char error[200] = "";
};

void readFromMemory(png_structp png, png_bytep out, png_size_t n) {
    auto* src = static_cast<PngSource*>(png_get_io_ptr(png));
    // png_error does not return, so the copy below never runs past the end of the bytes.
    if (src->at + n > src->bytes->size()) png_error(png, "the file ends early");
    std::memcpy(out, src->bytes->data() + src->at, n);
    src->at += n;
}

// libpng requires that an error handler does not return. The message is copied into the PngSource
// before the jump, because the frames it may live in are gone afterwards; a longer text is cut to
// 199 characters.
[[noreturn]] void failRead(png_structp png, png_const_charp message) {
    auto* src = static_cast<PngSource*>(png_get_error_ptr(png));
    std::snprintf(src->error, sizeof src->error, "%s", message);
    png_longjmp(png, 1);
}

// Given to libpng in place of its default handler, which would print warnings to stderr.
void ignoreWarning(png_structp, png_const_charp) {}

/// Premultiplies RGBA pixels, so that blending with (1, 1 - src alpha) is right at soft edges.
void premultiply(unsigned char* rgba, size_t pixels) {
    // Adding 127 before dividing rounds to the nearest value: 200 at alpha 128 gives 25727 / 255 =
    // 100. Alpha 255 leaves a colour unchanged, alpha 0 makes it 0, and the alpha byte itself is
    // not touched.
    for (size_t i = 0; i < pixels * 4; i += 4) {
        unsigned a = rgba[i + 3];
        for (size_t k = 0; k < 3; ++k)
            rgba[i + k] = static_cast<unsigned char>((rgba[i + k] * a + 127) / 255);
    }
}

// A side of exactly 4096 still passes.
bool tooLarge(int width, int height) {
    return width > TextureCache::kMaxPictureSide || height > TextureCache::kMaxPictureSide;
}

void logTooLarge(const std::string& name, int width, int height) {
    log("TextureCache: picture '%s' is %dx%d, larger than %d pixels on a side; it is not drawn", name.c_str(),
        width, height, TextureCache::kMaxPictureSide);
}

/// An interlaced PNG's rows are whole only after its last pass: it is read at once by libpng's
/// simplified reader, whose sample conversions the banded reader below copies (libpng's own
/// row transformations get 16-bit interlaced files wrong).
bool readWholePng(const std::string& bytes, const std::string& name, const PngBand& band) {
    // The simplified reader needs a zeroed structure with its version set before the first call.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        image.format = PNG_FORMAT_RGBA;
        std::vector<unsigned char> rgba(PNG_IMAGE_SIZE(image));
        if (png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
            premultiply(rgba.data(), static_cast<size_t>(image.width) * image.height);
            band(0, static_cast<int>(image.height), rgba.data());
            return true;
        }
    }
    // Reached when either step fails; libpng leaves the reason in image.message.
    log("TextureCache: malformed picture '%s': %s", name.c_str(), image.message);
    png_image_free(&image);
    return false;
}

/// The PNG's rows as 8-bit RGBA, top to bottom, `bandRows` at a time (all at once for an
/// interlaced file, whose rows are whole only after its last pass). `onSize` is told the size
/// before any band and may stop the decoding (false).
bool readPngBands(const std::string& bytes, const std::string& name, int bandRows,
                  const std::function<bool(int width, int height)>& onSize, const PngBand& band) {
    // libpng keeps a pointer to this for both reading and errors, so it has to live as long as the
    // read structure.
    PngSource src{&bytes};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &src, failRead, ignoreWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // A null info stands for either allocation failing; the destroy call accepts a null png.
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        log("TextureCache: no memory to decode '%s'", name.c_str());
        return false;
    }
    std::vector<unsigned char> rows; // outside the jump: freed on every way out
    // setjmp gives 0 at first and a nonzero value when failRead jumps back, so an error in the
    // libpng calls below ends up here. The jump runs no destructors on its way, so objects that
    // own memory must be declared above this line.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        log("TextureCache: malformed picture '%s': %s", name.c_str(), src.error);
        return false;
    }
    png_set_read_fn(png, &src, readFromMemory);
    png_read_info(png, info);
    png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
    if (w == 0 || h == 0) png_error(png, "an unusable size");
    // The header alone is read: a picture too large is refused before any row is decoded.
    if (tooLarge(static_cast<int>(w), static_cast<int>(h))) {
        png_destroy_read_struct(&png, &info, nullptr);
        logTooLarge(name, static_cast<int>(w), static_cast<int>(h));
        return false;
    }
    // The whole-picture reader starts again from the first byte, so this read structure is freed
    // first. onSize still comes before the pixels and can refuse them.
    if (png_get_interlace_type(png, info) != PNG_INTERLACE_NONE) {
        png_destroy_read_struct(&png, &info, nullptr);
        return onSize(static_cast<int>(w), static_cast<int>(h)) && readWholePng(bytes, name, band);
    }
    const int type = png_get_color_type(png, info);
    // As libpng's simple reader gives them: 16-bit samples rounded to 8, colours in sRGB.
    png_set_alpha_mode(png, PNG_ALPHA_PNG, PNG_DEFAULT_sRGB);
    if (png_get_bit_depth(png, info) == 16) {
        // A 16-bit file that names no gamma of its own holds linear light, as that reader takes it.
        if (!png_get_valid(png, info, PNG_INFO_gAMA | PNG_INFO_sRGB | PNG_INFO_iCCP))
            png_set_gamma(png, PNG_DEFAULT_sRGB, PNG_GAMMA_LINEAR);
        png_set_scale_16(png);
    }
    // The settings from here on bring each colour type to four 8-bit channels: palette entries and
    // greys become RGB, and low-depth grey is stretched to the full range, so a 1-bit 1 becomes
    // 255.
    if (type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    if (type == PNG_COLOR_TYPE_GRAY && png_get_bit_depth(png, info) < 8) png_set_expand_gray_1_2_4_to_8(png);
    // Transparency given by a tRNS chunk becomes the alpha channel. A picture with neither that
    // nor alpha of its own gets an opaque 0xff after each RGB triple.
    if (png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_tRNS_to_alpha(png);
    else if (!(type & PNG_COLOR_MASK_ALPHA))
        png_set_filler(png, 0xff, PNG_FILLER_AFTER);
    // Row size is only reported with the conversions applied after this update. The check below
    // guards the buffer, since png_read_row writes a full row whatever room it was given.
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != static_cast<size_t>(w) * 4)
        png_error(png, "an unexpected pixel layout");
    if (!onSize(static_cast<int>(w), static_cast<int>(h))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    const size_t stride = static_cast<size_t>(w) * 4;
    // At least one row per band, or the loop below would not advance.
    const int perBand = std::max(1, bandRows);
    rows.resize(stride * static_cast<size_t>(std::min<png_uint_32>(h, static_cast<png_uint_32>(perBand))));
    // With 10 rows and bands of 4, y is 0, 4 and 8 and the bands hold 4, 4 and 2 rows. One buffer
    // serves them all, so a receiver must copy the pixels it wants to keep.
    for (int y = 0; y < static_cast<int>(h); y += perBand) {
        int n = std::min(perBand, static_cast<int>(h) - y);
        for (int r = 0; r < n; ++r)
            png_read_row(png, rows.data() + static_cast<size_t>(r) * stride, nullptr);
        premultiply(rows.data(), static_cast<size_t>(w) * static_cast<size_t>(n));
        band(y, n, rows.data());
    }
    // Reads the chunks after the pixels. An error here still fails the call, although every band
    // has been handed over by then.
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

} // namespace

bool TextureCache::decodePng(const std::string& bytes, const std::string& name, int& width, int& height,
                             std::vector<unsigned char>& rgba) {
    rgba.clear();
    // A band of 1 << 30 rows is taller than the size limit allows, so the picture arrives in one
    // piece.
    bool ok = readPngBands(
        bytes, name, 1 << 30,
        [&](int w, int h) {
            width = w, height = h;
            rgba.reserve(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
            return true;
        },
        [&](int, int rows, const unsigned char* px) {
            rgba.insert(rgba.end(), px, px + static_cast<size_t>(width) * static_cast<size_t>(rows) * 4);
        });
    // Pixels gathered before a late error are thrown away; width and height may already be set.
    if (!ok) rgba.clear();
    return ok;
}

bool Texture2D::readRows(int bandRows, const PngBand& band) const {
    if (!isValid()) return false;
    auto bytes = FileUtils::getInstance().readDataFile(m_file);
    if (!bytes) return false;
    // The file is read afresh on each call and may have changed since addImage() took its size. A
    // mismatch stops before the first band, so a receiver that made room for the known size is not
    // handed other dimensions.
    return readPngBands(
        *bytes, m_file, bandRows,
        [&](int w, int h) {
            if (w == m_width && h == m_height) return true;
            log("TextureCache: picture '%s' is %dx%d, not the %dx%d its header gave", m_file.c_str(), w, h,
                m_width, m_height);
            return false;
        },
        band);
}

// A file that fails is stored too, as a 0 x 0 texture, so asking again finds the entry and neither
// reads nor logs a second time. The cache owns the result; a caller that keeps it must retain it.
Texture2D* TextureCache::addImage(const std::string& file) {
    auto it = m_textures.find(file);
    if (it != m_textures.end()) return it->second.get();
    auto* tex = new Texture2D();
    tex->m_file = file;
    if (auto bytes = FileUtils::getInstance().readDataFile(file)) {
        int w = 0, h = 0;
        if (!readPngSize(*bytes, w, h))
            log("TextureCache: malformed picture '%s'", file.c_str());
        else if (tooLarge(w, h))
            logTooLarge(file, w, h);
        else
            tex->m_width = w, tex->m_height = h;
    }
    RefPtr<Texture2D> holder(tex);
    tex->release(); // the cache's RefPtr holds the only reference
    tex->m_cached = true;
    m_textures.emplace(file, std::move(holder));
    return tex;
}

// The flags go first, since clearing the table may delete textures. One that a sprite still holds
// lives on uncached, and a later addImage() of its name makes a separate object.
void TextureCache::removeAllTextures() {
    for (auto& [name, tex] : m_textures)
        tex->m_cached = false;
    m_textures.clear();
}

void TextureUse::add(Texture2D* texture) {
    // Stamping the look's number makes older marks stale by themselves, with no pass to reset
    // them.
    if (texture) texture->m_seenInLook = m_look;
}

void TextureUse::addTree(const Node* root) {
    if (!root) return;
    root->collectTextures(*this);
    for (const Node* child : root->getChildren())
        addTree(child);
}

void TextureCache::lookAt(const std::vector<const Node*>& roots) {
    // Counting up first makes the first look 1, so a texture's initial 0 means it was not seen.
    TextureUse use(++m_look);
    for (const Node* root : roots)
        use.addTree(root);
}

// A null scene marks nothing, so every valid texture then leaves the table.
void TextureCache::removeUnusedTextures(const Node* scene) {
    lookAt({scene});
    for (auto it = m_textures.begin(); it != m_textures.end();) {
        Texture2D* t = it->second.get();
        if (t->isValid() && t->m_seenInLook != m_look) {
            // Cleared before the erase, which may delete the texture.
            t->m_cached = false;
            it = m_textures.erase(it);
        } else {
            ++it;
        }
    }
}

TextureState TextureCache::stateOf(const Texture2D* texture) const {
    if (!texture) return {};
    // Before the first look both numbers are 0 and would match, hence the test of m_look.
    return {texture->m_cached, m_look != 0 && texture->m_seenInLook == m_look, texture->m_gpuHandle != 0};
}

// The pointers are not retained and come in no particular order.
std::vector<Texture2D*> TextureCache::all() const {
    std::vector<Texture2D*> out;
    for (auto& [name, tex] : m_textures)
        out.push_back(tex.get());
    return out;
}

} // namespace engine
