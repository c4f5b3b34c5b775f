// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

// The pictures built into the program: their file layout, the face's numeral layout, the
// photographs' pixels, the icon, and the layer reading them.

#include "framework/drawing/Bitmap.h"
#include "framework/drawing/Canvas.h"
#include "tools/face_bitmap.h"

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QString>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <ostream>
#include <set>
#include <string>
#include <vector>

// The resource lives in a static library; it has to be registered from the global namespace.
static void initAssetResources() {
    Q_INIT_RESOURCE(assets);
}

namespace {

QByteArray readResource(const std::string& name) {
    initAssetResources();
    QFile file(QString::fromStdString(":/assets/" + name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

QImage loadResource(const std::string& name) {
    initAssetResources();
    return QImage(QString::fromStdString(":/assets/" + name));
}

std::uint32_t u16At(const QByteArray& b, int at) {
    return std::uint32_t(std::uint8_t(b[at])) | std::uint32_t(std::uint8_t(b[at + 1])) << 8;
}
std::uint32_t u32At(const QByteArray& b, int at) {
    return u16At(b, at) | u16At(b, at + 2) << 16;
}
std::int32_t s32At(const QByteArray& b, int at) {
    return std::int32_t(u32At(b, at));
}

// The fields of BITMAPFILEHEADER and BITMAPINFOHEADER that matter here.
struct BmpHeader {
    std::uint32_t fileSize, pixelOffset, infoSize;
    std::int32_t width, height;
    std::uint32_t planes, bitsPerPixel, compression, coloursUsed;
};

BmpHeader parseHeader(const QByteArray& b) {
    return {u32At(b, 2),  u32At(b, 10), u32At(b, 14), s32At(b, 18), s32At(b, 22),
            u16At(b, 26), u16At(b, 28), u32At(b, 30), u32At(b, 46)};
}

struct AssetLayout {
    const char* name;
    int width, height, bitsPerPixel, paletteEntries;
};

void PrintTo(const AssetLayout& layout, std::ostream* os) {
    *os << layout.name;
}

class AssetFile : public ::testing::TestWithParam<AssetLayout> {};

TEST_P(AssetFile, IsAnUncompressedBottomUpBitmapOfTheRightShape) {
    const AssetLayout& want = GetParam();
    const QByteArray bytes = readResource(want.name);
    ASSERT_GE(bytes.size(), 54) << want.name << " is missing or truncated";
    ASSERT_EQ(bytes.left(2), QByteArray("BM"));
    const BmpHeader h = parseHeader(bytes);
    EXPECT_EQ(h.fileSize, std::uint32_t(bytes.size()));
    EXPECT_EQ(h.infoSize, 40u) << "plain BITMAPINFOHEADER";
    EXPECT_EQ(h.width, want.width);
    EXPECT_EQ(h.height, want.height) << "a positive height means rows are stored bottom-up";
    EXPECT_EQ(h.planes, 1u);
    EXPECT_EQ(h.bitsPerPixel, std::uint32_t(want.bitsPerPixel));
    EXPECT_EQ(h.compression, 0u) << "BI_RGB";
    const std::uint32_t palette = h.coloursUsed != 0 || want.bitsPerPixel > 8
                                      ? h.coloursUsed
                                      : std::uint32_t(1) << want.bitsPerPixel;
    EXPECT_EQ(palette, std::uint32_t(want.paletteEntries));
    EXPECT_EQ(h.pixelOffset, 14 + 40 + 4 * palette);
    const std::uint32_t rowBytes = (std::uint32_t(want.width * want.bitsPerPixel) + 31) / 32 * 4;
    EXPECT_EQ(h.fileSize, h.pixelOffset + rowBytes * std::uint32_t(want.height));

    const QImage image = loadResource(want.name);
    ASSERT_FALSE(image.isNull()) << want.name << " does not load";
    EXPECT_EQ(image.width(), want.width);
    EXPECT_EQ(image.height(), want.height);
}

INSTANTIATE_TEST_SUITE_P(Pictures, AssetFile,
                         ::testing::Values(AssetLayout{"face.bmp", 200, 200, 8, 256},
                                           AssetLayout{"garden.bmp", 200, 200, 24, 0},
                                           AssetLayout{"square.bmp", 200, 200, 24, 0},
                                           AssetLayout{"flower.bmp", 200, 200, 24, 0},
                                           AssetLayout{"icon.bmp", 32, 32, 4, 16}),
                         [](const ::testing::TestParamInfo<AssetLayout>& info) {
                             std::string name = info.param.name;
                             return name.substr(0, name.find('.'));
                         });

// Inclusive pixel box of one numeral's ink.
struct Box {
    int left, right, top, bottom;
    bool contains(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

// Where each numeral's ink lies. The 12, 3, 6 and 9 are the boxes the hands and labels were laid
// out around; the others follow the same ring. Index 0 is unused.
constexpr std::array<Box, 13> kNumeralBoxes = {{
    {0, -1, 0, -1},
    {108, 116, 62, 78},   // 1
    {120, 130, 75, 91},   // 2
    {126, 136, 93, 109},  // 3
    {119, 131, 111, 127}, // 4
    {108, 117, 124, 140}, // 5
    {89, 99, 129, 145},   // 6
    {72, 81, 124, 140},   // 7
    {58, 68, 111, 127},   // 8
    {53, 63, 93, 109},    // 9
    {53, 75, 75, 91},     // 10
    {69, 85, 58, 74},     // 11
    {84, 105, 57, 73},    // 12
}};

// The face decoded straight from the file's bytes: palette, then bottom-up rows of indices.
class Face : public ::testing::Test {
  protected:
    static constexpr int kSize = 200;

    void SetUp() override {
        const QByteArray bytes = readResource("face.bmp");
        ASSERT_EQ(bytes.size(), 14 + 40 + 256 * 4 + kSize * kSize) << "face.bmp layout changed";
        const BmpHeader h = parseHeader(bytes);
        ASSERT_EQ(h.bitsPerPixel, 8u);
        for (int i = 0; i < 256; ++i) {
            const int at = 54 + 4 * i;
            palette[i] = {std::uint8_t(bytes[at + 2]), std::uint8_t(bytes[at + 1]),
                          std::uint8_t(bytes[at])};
        }
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
                index[y][x] = std::uint8_t(bytes[int(h.pixelOffset) + (kSize - 1 - y) * kSize + x]);
    }

    std::array<std::uint8_t, 3> colour(int x, int y) const { return palette[index[y][x]]; }
    bool blue(int x, int y) const {
        return x >= 0 && y >= 0 && x < kSize && y < kSize && colour(x, y)[2] == 255;
    }

    std::array<std::array<std::uint8_t, 3>, 256> palette{};
    std::array<std::array<std::uint8_t, kSize>, kSize> index{};
};

// The FreeType that Qt draws text with, as "major.minor.patch", or "none".
std::string FreeTypeVersion() {
    void* freetype = dlopen("libfreetype.so.6", RTLD_NOW | RTLD_LOCAL);
    if (!freetype)
        return "none";
    using Init = int (*)(void**);
    using Version = void (*)(void*, int*, int*, int*);
    using Done = int (*)(void*);
    const auto init = reinterpret_cast<Init>(dlsym(freetype, "FT_Init_FreeType"));
    const auto version = reinterpret_cast<Version>(dlsym(freetype, "FT_Library_Version"));
    const auto done = reinterpret_cast<Done>(dlsym(freetype, "FT_Done_FreeType"));
    int major = 0, minor = 0, patch = 0;
    void* library = nullptr;
    if (init && version && done && init(&library) == 0) {
        version(library, &major, &minor, &patch);
        done(library);
    }
    dlclose(freetype);
    return std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch);
}

// The program draws the face afresh on finer screens from the same design the file was made from.
// The file was drawn with Debian 12's FreeType; another release rasterises a few edge pixels of
// the numerals otherwise, so only that one can rebuild it byte for byte.
TEST_F(Face, IsTheFaceDesignDrawnAtOnePixelPerPixelByteForByte) {
    const std::string freetype = FreeTypeVersion();
    if (!freetype.starts_with("2.12."))
        GTEST_SKIP() << "skipped: needs FreeType 2.12 (Debian 12's); this is " << freetype;
    ASSERT_TRUE(NumeralRingFontInstalled(kFaceDesign)) << kFaceDesign.fontFamily;
    const QByteArray drawn = bmp::faceFile(kFaceDesign);
    const QByteArray stored = readResource("face.bmp");
    ASSERT_EQ(drawn.size(), stored.size());
    EXPECT_TRUE(drawn == stored) << "tools/make_face writes another face than assets/face.bmp";
}

TEST_F(Face, HoldsOnlyBlackAndPureBlue) {
    const std::array<std::uint8_t, 3> black{0, 0, 0}, pureBlue{0, 0, 255};
    int blacks = 0, blues = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const auto c = colour(x, y);
            ASSERT_TRUE(c == black || c == pureBlue)
                << "pixel (" << x << ", " << y << ") is " << int(c[0]) << "," << int(c[1]) << ","
                << int(c[2]);
            (c == black ? blacks : blues) += 1;
        }
    EXPECT_GT(blues, 0);
    EXPECT_GT(blacks, blues) << "blue numerals on a black square";
}

TEST_F(Face, LoadsWithTheSamePixelsAsTheFileHolds) {
    // Catches a file whose rows a reader would take in the wrong order.
    const QImage image = loadResource("face.bmp");
    ASSERT_EQ(image.size(), QSize(kSize, kSize));
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const QRgb p = image.pixel(x, y);
            const auto c = colour(x, y);
            ASSERT_EQ(qRed(p), c[0]) << x << "," << y;
            ASSERT_EQ(qGreen(p), c[1]) << x << "," << y;
            ASSERT_EQ(qBlue(p), c[2]) << x << "," << y;
        }
}

TEST_F(Face, NothingButTheNumeralsIsDrawn) {
    Box all{kSize, -1, kSize, -1};
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            if (!blue(x, y))
                continue;
            bool inNumeral = false;
            for (int n = 1; n <= 12; ++n)
                inNumeral = inNumeral || kNumeralBoxes[n].contains(x, y);
            EXPECT_TRUE(inNumeral) << "stray ink at (" << x << ", " << y << ")";
            all = {std::min(all.left, x), std::max(all.right, x), std::min(all.top, y),
                   std::max(all.bottom, y)};
        }
    EXPECT_EQ(all.left, 53);
    EXPECT_EQ(all.right, 136);
    EXPECT_EQ(all.top, 57);
    EXPECT_EQ(all.bottom, 145);
}

TEST_F(Face, EachNumeralFillsItsBoxToEveryEdge) {
    // With no ink outside the boxes, ink on all four edges pins each numeral to its place: moved
    // by one pixel, it leaves an edge bare or pokes out of its box.
    for (int n = 1; n <= 12; ++n) {
        const Box& b = kNumeralBoxes[n];
        bool left = false, right = false, top = false, bottom = false;
        for (int y = b.top; y <= b.bottom; ++y) {
            left = left || blue(b.left, y);
            right = right || blue(b.right, y);
        }
        for (int x = b.left; x <= b.right; ++x) {
            top = top || blue(x, b.top);
            bottom = bottom || blue(x, b.bottom);
        }
        EXPECT_TRUE(left && right && top && bottom)
            << "numeral " << n << ": left " << left << " right " << right << " top " << top
            << " bottom " << bottom;
    }
}

TEST_F(Face, TenElevenAndTwelveTouch) {
    // Ink that lies in one numeral's box and no other's belongs to that numeral.
    auto onlyIn = [](int numeral, int x, int y) {
        for (int n = 1; n <= 12; ++n)
            if (kNumeralBoxes[n].contains(x, y) != (n == numeral))
                return false;
        return true;
    };
    // 8-connected groups of ink; two numerals touch when one group reaches into both.
    std::array<std::array<int, kSize>, kSize> group{};
    std::vector<std::set<int>> numeralsOfGroup(1);
    for (int sy = 0; sy < kSize; ++sy)
        for (int sx = 0; sx < kSize; ++sx) {
            if (!blue(sx, sy) || group[sy][sx] != 0)
                continue;
            const int id = int(numeralsOfGroup.size());
            numeralsOfGroup.emplace_back();
            std::vector<std::pair<int, int>> todo{{sx, sy}};
            group[sy][sx] = id;
            while (!todo.empty()) {
                const auto [x, y] = todo.back();
                todo.pop_back();
                for (int n = 1; n <= 12; ++n)
                    if (onlyIn(n, x, y))
                        numeralsOfGroup[id].insert(n);
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        if (blue(x + dx, y + dy) && group[y + dy][x + dx] == 0) {
                            group[y + dy][x + dx] = id;
                            todo.push_back({x + dx, y + dy});
                        }
            }
        }
    auto touch = [&](int a, int b) {
        for (const auto& numerals : numeralsOfGroup)
            if (numerals.count(a) && numerals.count(b))
                return true;
        return false;
    };
    EXPECT_TRUE(touch(10, 11));
    EXPECT_TRUE(touch(11, 12));
    // The rest of the ring stays apart, so the crowding is only at the top left.
    EXPECT_FALSE(touch(12, 1));
    EXPECT_FALSE(touch(9, 10));
    EXPECT_FALSE(touch(2, 3));
}

// FNV-1a over the R, G, B bytes of every pixel, top row first.
std::uint64_t fingerprint(const QImage& image) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            for (int channel : {qRed(p), qGreen(p), qBlue(p)}) {
                h ^= std::uint64_t(channel);
                h *= 0x100000001b3ull;
            }
        }
    return h;
}

struct PhotoCase {
    const char* name;
    std::uint64_t sourceFingerprint; // of the PNG crop the bitmap was converted from
    Box window;                      // a part of the picture the clock shows on its own
    bool (*looksRight)(QRgb);        // what most of that window shows
    const char* shows;
};

bool isFoliage(QRgb p) {
    return qGreen(p) > qRed(p) && qGreen(p) > qBlue(p);
}
bool isSky(QRgb p) {
    return qBlue(p) > 150 && qBlue(p) > qRed(p) && qBlue(p) >= qGreen(p);
}
bool isYellowPetal(QRgb p) {
    return qRed(p) > 180 && qGreen(p) > 140 && qBlue(p) < 100;
}

void PrintTo(const PhotoCase& photo, std::ostream* os) {
    *os << photo.name;
}

class Photograph : public ::testing::TestWithParam<PhotoCase> {};

TEST_P(Photograph, HoldsTheSourcePixelsAndShowsItsSubject) {
    const PhotoCase& c = GetParam();
    const QImage image = loadResource(c.name);
    ASSERT_EQ(image.size(), QSize(200, 200));
    EXPECT_EQ(fingerprint(image), c.sourceFingerprint)
        << c.name << " no longer matches the photograph it was made from";

    int matching = 0, total = 0;
    for (int y = c.window.top; y <= c.window.bottom; ++y)
        for (int x = c.window.left; x <= c.window.right; ++x, ++total)
            matching += c.looksRight(image.pixel(x, y));
    EXPECT_GT(matching * 2, total) << c.name << ": expected mostly " << c.shows << " there";
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, Photograph,
    ::testing::Values(
        PhotoCase{"garden.bmp", 0x861892db5a606669ull, {0, 99, 80, 179}, isFoliage, "hedge"},
        PhotoCase{"square.bmp", 0x860876d78dc3bdbcull, {50, 149, 0, 99}, isSky, "sky"},
        PhotoCase{"flower.bmp",
                  0x81d39eacbc6555a9ull,
                  {80, 179, 40, 139},
                  isYellowPetal,
                  "yellow petals"}),
    [](const ::testing::TestParamInfo<PhotoCase>& info) {
        std::string name = info.param.name;
        return name.substr(0, name.find('.'));
    });

// Mean absolute difference of the red, green and blue levels of two pictures of one size.
double meanDifference(const QImage& a, const QImage& b) {
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                   std::abs(qBlue(p) - qBlue(q));
        }
    return sum / (3.0 * a.width() * a.height());
}

struct LargePhotoCase {
    const char* name;
    int side;           // the crop's side in the source's own pixels
    const char* bitmap; // the 200 x 200 picture made from the same crop
    double within;      // mean difference allowed from the bitmap, in levels of 255
};

void PrintTo(const LargePhotoCase& photo, std::ostream* os) {
    *os << photo.name;
}

class LargePhotograph : public ::testing::TestWithParam<LargePhotoCase> {};

// The larger crops are drawn on screens with more device pixels than logical ones; scaled down
// they must show what the bitmap shows, not a neighbouring or mirrored part of the source.
TEST_P(LargePhotograph, IsTheBitmapsCropAtTheSourcesResolution) {
    const LargePhotoCase& c = GetParam();
    const QImage large = loadResource(c.name);
    ASSERT_FALSE(large.isNull()) << c.name << " does not load";
    ASSERT_EQ(large.size(), QSize(c.side, c.side));
    EXPECT_FALSE(large.hasAlphaChannel()) << "a photograph has no transparent parts";

    const QImage bitmap = loadResource(c.bitmap);
    ASSERT_EQ(bitmap.size(), QSize(200, 200));
    const QImage scaled = large.scaled(200, 200, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // The bitmap was scaled down with another filter, so the two differ by a few levels where
    // the picture has fine detail (3.05 for the square, 1.49 for the flower). One source column
    // cut off before scaling already passes each bound; the picture mirrored is about 50 off.
    EXPECT_LT(meanDifference(scaled, bitmap), c.within)
        << c.name << " is not the crop of " << c.bitmap;
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, LargePhotograph,
    ::testing::Values(LargePhotoCase{"square-large.png", 683, "square.bmp", 4.0},
                      LargePhotoCase{"flower-large.png", 240, "flower.bmp", 2.5}),
    [](const ::testing::TestParamInfo<LargePhotoCase>& info) {
        std::string name = info.param.name;
        return name.substr(0, name.find('-'));
    });

TEST(Icon, DesktopPngIsTheSamePictureAsTheBitmap) {
    const QImage bitmap = loadResource("icon.bmp");
    ASSERT_EQ(bitmap.size(), QSize(32, 32));
    // From the source tree named by the build: __FILE__ is relative to the build folder under
    // some generators (Ninja).
    const std::filesystem::path png =
        std::filesystem::path(QUORVEL_SOURCE_DIR) / "packaging" / "quorvel.png";
    const QImage desktop(QString::fromStdString(png.string()));
    ASSERT_EQ(desktop.size(), QSize(32, 32)) << png;

    const QRgb key = qRgb(255, 0, 255); // the bitmap's stand-in for transparency
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const QRgb b = bitmap.pixel(x, y) | 0xff000000u;
            const QRgb d = desktop.pixel(x, y);
            if (qAlpha(d) == 0) {
                ASSERT_EQ(b, key) << x << "," << y;
            } else {
                ASSERT_EQ(qAlpha(d), 255) << x << "," << y;
                ASSERT_EQ(b, d | 0xff000000u) << x << "," << y;
                ASSERT_NE(b, key) << x << "," << y;
            }
        }
    // Transparent corners around an opaque dial.
    EXPECT_EQ(qAlpha(desktop.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(desktop.pixel(16, 16)), 255);
}

// The layer reads the built-in pictures where the program keeps them, without decoding them;
// every pixel must be the one the image decoder finds, whether read one by one, copied onto
// another picture, or left after drawing on the picture itself.
class LayerPicture : public ::testing::TestWithParam<const char*> {};

TEST_P(LayerPicture, ReadsCopiesAndDrawsWithTheDecodersPixels) {
    const QImage decoded = loadResource(GetParam());
    ASSERT_EQ(decoded.size(), QSize(200, 200));
    const auto want = [&](int x, int y) { return TColor(decoded.pixel(x, y)) & 0xFFFFFFu; };
    TBitmap picture;
    picture.LoadFromResource(":/assets/" + std::string(GetParam()));
    ASSERT_EQ(picture.Width(), 200);
    ASSERT_EQ(picture.Height(), 200);
    TBitmap copy;
    copy.SetSize(200, 200);
    const TRect all = Rect(0, 0, 200, 200);
    copy.Canvas()->CopyRect(all, *picture.Canvas(), all);
    TBitmap piece;
    piece.SetSize(200, 200);
    piece.Canvas()->CopyRect(Rect(10, 20, 60, 50), *picture.Canvas(), Rect(130, 150, 180, 180));
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x) {
            ASSERT_EQ(picture.Canvas()->GetPixel(x, y), want(x, y)) << x << "," << y;
            ASSERT_EQ(copy.Canvas()->GetPixel(x, y), want(x, y)) << x << "," << y;
        }
    for (int y = 20; y < 50; ++y)
        for (int x = 10; x < 60; ++x)
            ASSERT_EQ(piece.Canvas()->GetPixel(x, y), want(x + 120, y + 130)) << x << "," << y;

    picture.Canvas()->SetPixel(7, 9, clRed);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x)
            ASSERT_EQ(picture.Canvas()->GetPixel(x, y), x == 7 && y == 9 ? clRed : want(x, y))
                << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(Pictures, LayerPicture,
                         ::testing::Values("face.bmp", "garden.bmp", "square.bmp", "flower.bmp"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             return name.substr(0, name.find('.'));
                         });

} // namespace
