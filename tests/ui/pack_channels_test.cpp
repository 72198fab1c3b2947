// The File page's Pack channels… export: the window's choice of sources,
// format, DDS encoding and sRGB mark becomes the image the engine packs, the
// typed extension still decides the format, a choice that cannot be written
// keeps the window open with the reason, and the last choice is kept in the
// settings for the next window and the next run.
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>

#include <memory>

#include "engine/formats/channel_pack.h"
#include "engine/formats/dds.h"
#include "engine/formats/png.h"
#include "engine/formats/targa.h"
#include "ui_fixture.h"

namespace zirvane::ui::testing {
namespace {

constexpr PixelChannel R = PixelChannel::Red, G = PixelChannel::Green, B = PixelChannel::Blue,
                       L = PixelChannel::Luma;

// What the window's controls are set to: each combo box's item.
struct Controls {
    int layers[4];    // red, green, blue as 0-3; alpha 0 for none, else the layer + 1
    int channels[4];  // R, G, B, Luma
    int format;       // Targa, PNG, DDS
    int dds;          // BC1 or BC3 by alpha, BC1, BC3, BC4, BC5, RGBA8
    bool srgb;
};

const char* const kRows[] = {"red", "green", "blue", "alpha"};

template <class Control>
Control* In(QDialog& window, const QString& name)
{
    auto* control = window.findChild<Control*>(name);
    EXPECT_NE(control, nullptr) << name.toStdString();
    return control;
}

void Set(QDialog& window, const Controls& c)
{
    for (int row = 0; row < 4; ++row) {
        In<QComboBox>(window, QString("Pack%1layer").arg(kRows[row]))->setCurrentIndex(c.layers[row]);
        In<QComboBox>(window, QString("Pack%1channel").arg(kRows[row]))->setCurrentIndex(c.channels[row]);
    }
    In<QComboBox>(window, "Packformatkiezer")->setCurrentIndex(c.format);
    In<QComboBox>(window, "Packddskiezer")->setCurrentIndex(c.dds);
    In<QCheckBox>(window, "Packsrgb")->setChecked(c.srgb);
}

Controls Read(QDialog& window)
{
    Controls c{};
    for (int row = 0; row < 4; ++row) {
        c.layers[row] = In<QComboBox>(window, QString("Pack%1layer").arg(kRows[row]))->currentIndex();
        c.channels[row] = In<QComboBox>(window, QString("Pack%1channel").arg(kRows[row]))->currentIndex();
    }
    c.format = In<QComboBox>(window, "Packformatkiezer")->currentIndex();
    c.dds = In<QComboBox>(window, "Packddskiezer")->currentIndex();
    c.srgb = In<QCheckBox>(window, "Packsrgb")->isChecked();
    return c;
}

void ExpectControls(const Controls& got, const Controls& expected)
{
    for (int row = 0; row < 4; ++row) {
        EXPECT_EQ(got.layers[row], expected.layers[row]) << kRows[row];
        EXPECT_EQ(got.channels[row], expected.channels[row]) << kRows[row];
    }
    EXPECT_EQ(got.format, expected.format);
    EXPECT_EQ(got.dds, expected.dds);
    EXPECT_EQ(got.srgb, expected.srgb);
}

void Press(QDialog& window, const char* button) { In<QAbstractButton>(window, button)->click(); }

class PackChannelsExport : public FormTest {
protected:
    PackChannelsExport() { FillLayers(engine(), 0); }

    // Opens the window, sets it to `controls` and presses Save…, then names the
    // file `typed` in the save dialog.
    void pack(const Controls& controls, const QString& typed)
    {
        dialogs.onModal = [controls](QDialog& window) {
            Set(window, controls);
            Press(window, "Packsaveknop");
        };
        dialogs.saveAnswers = {path(typed)};
        click("Packchannelsknop");
        dialogs.onModal = nullptr;
    }
    RgbaImage packed(LayerChannel r, LayerChannel g, LayerChannel b, std::optional<LayerChannel> a = std::nullopt)
    {
        return zirvane::PackChannels(engine(), {r, g, b, a});
    }
};

TEST_F(PackChannelsExport, TheWindowsChoiceIsTheImageTheEnginePacks)
{
    const RgbaImage rgb = packed({1, G}, {2, L}, {3, B});
    const RgbaImage rgba = packed({1, G}, {2, L}, {3, B}, LayerChannel{0, R});
    std::vector<std::uint32_t> words(kPixels);
    for (int i = 0; i < kPixels; ++i)
        words[i] = std::uint32_t(rgb.bytes[4 * i]) << 16 | std::uint32_t(rgb.bytes[4 * i + 1]) << 8 | rgb.bytes[4 * i + 2];
    struct Case { Controls controls; QString typed, written, filter; std::vector<std::uint8_t> bytes; };
    const Case cases[] = {
        {{{1, 2, 3, 0}, {1, 3, 2, 0}, 1, 0, false}, "p", "p.png", "PNG files (*.png)|*.PNG",
         PngBytes(words.data(), kSide, kSide)},
        {{{1, 2, 3, 1}, {1, 3, 2, 0}, 1, 0, false}, "pa.png", "pa.png", "PNG files (*.png)|*.PNG",
         PngRgbaBytes(rgba.bytes.data(), kSide, kSide)},
        {{{1, 2, 3, 1}, {1, 3, 2, 0}, 0, 0, false}, "t", "t.tga", "Targa files (*.tga)|*.TGA", TargaBytes(rgba, true)},
        {{{1, 2, 3, 0}, {1, 3, 2, 0}, 0, 0, false}, "t24", "t24.tga", "Targa files (*.tga)|*.TGA", TargaBytes(rgb, false)},
        // DDS: BC1, BC3 when there is alpha, or the encoding chosen; sRGB where it has a form.
        {{{1, 2, 3, 0}, {1, 3, 2, 0}, 2, 0, false}, "d1", "d1.dds", "DDS files (*.dds)|*.DDS",
         DdsBytes(rgb, DdsEncoding::Bc1, false)},
        {{{1, 2, 3, 1}, {1, 3, 2, 0}, 2, 0, true}, "d3", "d3.dds", "DDS files (*.dds)|*.DDS",
         DdsBytes(rgba, DdsEncoding::Bc3, true)},
        {{{1, 2, 3, 1}, {1, 3, 2, 0}, 2, 5, false}, "d8", "d8.dds", "DDS files (*.dds)|*.DDS",
         DdsBytes(rgba, DdsEncoding::Rgba8, false)},
        {{{1, 2, 3, 0}, {1, 3, 2, 0}, 2, 3, true}, "d4", "d4.dds", "DDS files (*.dds)|*.DDS",
         DdsBytes(rgb, DdsEncoding::Bc4, false)},  // BC4 has no sRGB form: the mark is not asked
        {{{1, 2, 3, 0}, {1, 3, 2, 0}, 2, 4, false}, "d5", "d5.dds", "DDS files (*.dds)|*.DDS",
         DdsBytes(rgb, DdsEncoding::Bc5, false)},
        // The typed extension decides; the DDS choices count only for a DDS.
        {{{1, 2, 3, 1}, {1, 3, 2, 0}, 1, 5, true}, "typed.tga", "typed.tga", "PNG files (*.png)|*.PNG",
         TargaBytes(rgba, true)},
        {{{1, 2, 3, 0}, {1, 3, 2, 0}, 0, 2, true}, "typed.dds", "typed.dds", "Targa files (*.tga)|*.TGA",
         DdsBytes(rgb, DdsEncoding::Bc3, true)},
    };
    for (const Case& c : cases) {
        const std::size_t asked = dialogs.saveRequests.size();
        pack(c.controls, c.typed);
        ASSERT_EQ(dialogs.saveRequests.size(), asked + 1) << c.typed.toStdString();
        EXPECT_EQ(dialogs.saveRequests.back().filter, c.filter) << c.typed.toStdString();
        EXPECT_EQ(bytesOf(c.written), c.bytes) << c.typed.toStdString();
    }
    EXPECT_EQ(dialogs.modals, std::vector<QString>(std::size(cases), "Pack channels"));
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(engine().FilterCount, 0);
    EXPECT_EQ(engine().FilterListLength, 0);
}

TEST_F(PackChannelsExport, AChoiceThatCannotBeWrittenKeepsTheWindowOpenWithTheReason)
{
    bool openAfterRefusal = false;
    bool srgbOffered[3] = {};
    dialogs.onModal = [&](QDialog& window) {
        Set(window, {{0, 0, 0, 3}, {0, 1, 2, 3}, 2, 4, false});  // BC5 and an alpha source
        srgbOffered[0] = In<QCheckBox>(window, "Packsrgb")->isEnabled();
        Press(window, "Packsaveknop");
        openAfterRefusal = window.result() != QDialog::Accepted;
        In<QComboBox>(window, "Packformatkiezer")->setCurrentIndex(1);
        srgbOffered[1] = In<QCheckBox>(window, "Packsrgb")->isEnabled() ||
                         In<QComboBox>(window, "Packddskiezer")->isEnabled();
        In<QComboBox>(window, "Packformatkiezer")->setCurrentIndex(2);
        In<QComboBox>(window, "Packddskiezer")->setCurrentIndex(2);  // BC3
        srgbOffered[2] = In<QCheckBox>(window, "Packsrgb")->isEnabled();
        Press(window, "Packsaveknop");
    };
    dialogs.saveAnswers = {path("fixed.dds")};
    click("Packchannelsknop");
    EXPECT_TRUE(openAfterRefusal);
    EXPECT_FALSE(srgbOffered[0]) << "BC5 has no sRGB form";
    EXPECT_FALSE(srgbOffered[1]) << "a PNG has no DDS choices";
    EXPECT_TRUE(srgbOffered[2]);
    expectMessages({{"BC1, BC4 and BC5 hold no alpha: choose BC3 or RGBA8, or no alpha.", "Pack channels",
                     Dialogs::Buttons::Ok}});
    EXPECT_EQ(bytesOf("fixed.dds"), DdsBytes(packed({0, R}, {0, G}, {0, B}, LayerChannel{2, L}), DdsEncoding::Bc3, false));

    // Cancel, or closing the window, saves nothing and asks for no name.
    dialogs.onModal = [](QDialog& window) { Press(window, "Packcancelknop"); };
    click("Packchannelsknop");
    dialogs.onModal = nullptr;
    click("Packchannelsknop");
    EXPECT_EQ(dialogs.saveRequests.size(), 1u);
}

TEST_F(PackChannelsExport, TheLastChoiceOpensTheNextWindowAndSurvivesARestart)
{
    const Controls defaults{{0, 0, 0, 0}, {0, 1, 2, 0}, 1, 0, false};
    const Controls chosen{{3, 1, 2, 4}, {3, 0, 1, 2}, 2, 2, true};
    std::optional<Controls> shown;
    const auto look = [&](QDialog& window) { shown = Read(window); };
    dialogs.onModal = look;
    click("Packchannelsknop");
    ASSERT_TRUE(shown);
    ExpectControls(*shown, defaults);

    pack(chosen, "kept.dds");
    // A window cancelled leaves the kept choice as it was.
    dialogs.onModal = [](QDialog& window) {
        Set(window, {{1, 1, 1, 0}, {0, 0, 0, 0}, 0, 0, false});
        Press(window, "Packcancelknop");
    };
    click("Packchannelsknop");
    for (bool restart : {false, true}) {
        if (restart)
            freshWindow();
        shown.reset();
        dialogs.onModal = look;
        click("Packchannelsknop");
        ASSERT_TRUE(shown) << restart;
        ExpectControls(*shown, chosen);
    }

    // A settings file edited by hand: what cannot be read falls back to the defaults.
    {
        QSettings settings(kOrganisationName, kApplicationName);
        settings.setValue("packChannels/red", "9.R");
        settings.setValue("packChannels/green", "1.A");
        settings.setValue("packChannels/alpha", "7");
        settings.setValue("packChannels/format", "bmp");
        settings.setValue("packChannels/dds", "bc7");
    }
    freshWindow();
    shown.reset();
    click("Packchannelsknop");
    ASSERT_TRUE(shown);
    ExpectControls(*shown, {{0, 0, 2, 0}, {0, 1, 1, 0}, 1, 0, true});
}

}  // namespace
}  // namespace zirvane::ui::testing
