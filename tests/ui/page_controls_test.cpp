// Every page's controls as the window first shows them: the choosers, the
// track bars and up-downs with their boxes, the reset buttons, the buttons'
// captions, the captions along the bars, and the pages that have no preview.
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHelpEvent>
#include <QTabWidget>
#include <QToolTip>

#include "ui_fixture.h"

namespace zirvane::ui::testing {
namespace {

using PageControls = FormTest;

const QStringList kLayers{"0", "1", "2", "3"}, kChannels{"R", "G", "B"};

TEST_F(PageControls, ChoosersStartAtTheirDesignDefaults)
{
    struct Chooser {
        const char* name;
        const char* caption;
        QStringList items;
        int index;
        int columns;  // items run down each column before the next one starts
    };
    const Chooser choosers[] = {
        // Create
        {"Envkiezer", "Select layer", {"0", "1", "2", "3 "}, 0, 4},
        {"Envmapsoort", "Select type", {"Normal", "Size"}, 0, 2},
        {"Envmapchankiezer", "Select channel", kChannels, 0, 3},
        {"Clearkiezer", "Select layer", kLayers, 0, 4},
        {"Plasmalayerkiezer", "Select layer", kLayers, 0, 4},
        {"Plasmachannelkiezer", "Select channel", kChannels, 0, 3},
        {"Picturekiezer", "Select layer", kLayers, 0, 4},
        {"Subplasmakiezer", "Select layer", kLayers, 0, 4},
        {"Subplasmachankiezer", "Select channel", kChannels, 0, 3},
        {"Subplasmablocksizekiezer", "Select size", {"4", "8", "16", "32", "64", "128"}, 3, 1},
        {"Fractalplasmakiezer", "Select layer", kLayers, 0, 4},
        {"Fractalplasmachankiezer", "Select channel", kChannels, 0, 3},
        {"Cellkiezer", "Select layer", kLayers, 0, 4},
        {"Cellchannelkiezer", "Select channel", kChannels, 0, 3},
        // Distort and Blurs: layers in two columns ("2" beside "0")
        {"Sindistortkiezer", "Select layer", kLayers, 0, 2},
        {"Twirlkiezer", "Select layer", kLayers, 0, 2},
        {"Offsetkiezer", "Select layer", kLayers, 0, 2},
        {"Mapdistortkiezer", "Select layer", kLayers, 0, 2},
        {"MapdistortXlayer", "Select X-layer", kLayers, 0, 2},
        {"MapdistortXchannel", "Select X-channel", kChannels, 0, 3},
        {"MapdistortYlayer", "Select Y-layer", kLayers, 0, 2},
        {"MapdistortYchannel", "Select Y-channel", kChannels, 0, 3},
        {"Blurkiezer", "Select layer", kLayers, 0, 2},
        {"Dirblurkiezer", "Select layer", kLayers, 0, 2},
        {"Dirblurdatalayerkiezer", "Select datalayer", kLayers, 2, 2},
        {"Dirblurdatachannelkiezer", "Select datachannel", kChannels, 0, 3},
        // Layer
        {"Mixlayer1kiezer", "Select layer 1", kLayers, 0, 4},
        {"Mixlayer2kiezer", "Select layer 2", kLayers, 1, 4},
        {"Exchangelayerkiezer", "Select layer 1", kLayers, 0, 4},
        {"Exchangechankiezer", "Select channel 1", kChannels, 0, 3},
        {"Exchangedatalayerkiezer", "Select layer 2", kLayers, 2, 4},
        {"Exchangedatachankiezer", "Select channel 2", kChannels, 0, 3},
        {"Shadekiezer", "Select layer", kLayers, 0, 4},
        {"Shadelayerkiezer", "Select shade-layer", kLayers, 0, 4},
        {"Shadechannelkiezer", "Select shade-channel", kChannels, 0, 3},
        {"Copylayerkiezer", "Select layer", kLayers, 0, 4},
        {"Copychannelkiezer", "Select channel", kChannels, 0, 3},
        {"Copydatalayerkiezer", "Select layer to copy from", kLayers, 2, 4},
        {"Copydatachannelkiezer", "Select channel to copy from", kChannels, 0, 3},
        {"Mullayerkiezer", "Select layer", kLayers, 0, 4},
        {"Muldatakiezer", "Select datalayer", kLayers, 0, 4},
        {"Addlayerkiezer", "Select layer", kLayers, 0, 4},
        {"Adddatalayerkiezer", "Select datalayer", kLayers, 1, 4},
        {"Maxkiezer", "Select layer 1", kLayers, 0, 4},
        {"Maxdatakiezer", "Select layer 2", kLayers, 2, 4},
        {"Mixmapkiezer", "Select layer 1", kLayers, 0, 4},
        {"Mixmaplayer2kiezer", "Select layer2", kLayers, 2, 4},
        {"Mixmapmixkiezer", "Select datalayer", kLayers, 1, 4},
        {"Mixmapchankiezer", "Select datachannel", kChannels, 0, 3},
        // Color
        {"Invertkiezer", "Select layer", kLayers, 0, 4},
        {"Contrastkiezer", "Select layer", kLayers, 0, 4},
        {"Brightnesskiezer", "Select layer", kLayers, 0, 4},
        {"Sincolkiezer", "Select layer", kLayers, 0, 4},
        {"Sincolchankiezer", "Select channel", kChannels, 0, 3},
        {"Scalekiezer", "Select layer", kLayers, 0, 4},
        {"Scalecolchankiezer", "Select channel", kChannels, 0, 3},
        {"Hsvkiezer", "Select layer", kLayers, 0, 4},
        {"Colorizekiezer", "Select layer", kLayers, 0, 4},
        {"Colorizechankiezer", "Select channel", kChannels, 0, 3},
        {"Embosskiezer", "Select layer", kLayers, 0, 4},
        // File
        {"Savetgakiezer", "Select layer", kLayers, 0, 2},
        {"Normalmapchannelkiezer", "Normal map height", {"R", "G", "B", "Luma"}, 3, 4},
    };
    for (const Chooser& c : choosers) {
        SCOPED_TRACE(c.name);
        auto* group = find<RadioGroup>(c.name);
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->title(), c.caption);
        EXPECT_EQ(group->itemIndex(), c.index);
        for (int i = 0; i < c.items.size(); ++i)
            EXPECT_EQ(group->item(i)->text(), c.items[i]);
        EXPECT_EQ(group->item(int(c.items.size())), nullptr);
        auto* grid = qobject_cast<QGridLayout*>(group->layout());
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->columnCount(), c.columns);
    }
    EXPECT_EQ(qobject_cast<QGridLayout*>(find<RadioGroup>("Subplasmablocksizekiezer")->layout())->rowCount(), 6);

    // Two columns: items 0 and 1 on the left, 2 and 3 on the right.
    find<QTabWidget>("PageControl1")->setCurrentIndex(5);
    form->show();
    auto* tga = find<RadioGroup>("Savetgakiezer");
    EXPECT_EQ(tga->item(0)->x(), tga->item(1)->x());
    EXPECT_GT(tga->item(2)->x(), tga->item(0)->x());
}

TEST_F(PageControls, TrackBarsAndUpDownsStartAtTheirDesignDefaultsAndOnlyMirror)
{
    struct Bar {
        const char* name;
        const char* box;    // nullptr: none
        const char* label;  // above the bar; empty: none
        int minimum, maximum, position;
        bool typable = false;
    };
    const Bar bars[] = {
        {"Envmapbar", "Envbox", "", 0, 255, 0, true},
        {"PlasmaXaantal", "PlasmaXbox", "Number of X-sines", 1, 10, 1},
        {"PlasmaYaantal", "PlasmaYbox", "Number of Y-sines", 1, 10, 1},
        {"PlasmaXshift", "PlasmaXshiftbox", "X-shift", 0, 255, 0},
        {"PlasmaYshift", "PlasmaYshiftbox", "Y-shift", 0, 255, 0},
        {"Cellaantalkiezer", "Cellaantalbox", "Amount of points", 1, 100, 14, true},
        {"Cellmulkiezer", "Cellmulbox", "Strength", 0, 255, 100, true},
        {"SindistortXaantal", "SindistortXaantalbox", "Number of X-sines", 1, 10, 1},
        {"SindistortYaantal", "SindistortYaantalbox", "Number of Y-sines", 1, 10, 1},
        {"SindistortXamp", "SindistortXampbox", "X-amplitude", 0, 255, 0},
        {"SindistortYamp", "SindistortYampbox", "Y-amplitude", 0, 255, 0},
        {"SindistortXshift", "SindistortXshiftbox", "X-shift", 0, 255, 0},
        {"SindistortYshift", "SindistortYshiftbox", "Y-shift", 0, 255, 0},
        {"Twirlbar", "Twirlbox", "Amount", 0, 255, 128},
        {"OffsetXbar", "OffsetXbox", "X-offset", 0, 255, 0},
        {"OffsetYbar", "OffsetYbox", "Y-offset", 0, 255, 0},
        {"MapdistortXbar", "MapdistortXbox", "X-amplitude", 0, 255, 0},
        {"MapdistortYbar", "MapdistortYbox", "Y-amplitude", 0, 255, 0},
        {"Dirbluraantal", "Dirblurbox", "Choose distance", 1, 50, 10},
        {"Mixwaardekiezer", "Mixbox", "", 0, 255, 128},
        {"Contrastbar", "Contrastbox", "", 0, 255, 0},
        {"Brightnessbar", "Brightnessbox", "", 0, 255, 128},
        {"Scale0bar", "Scale0box", "0", 0, 255, 0},
        {"Scale255bar", "Scale255box", "255", 0, 255, 255},
        // Only these two of the colour boxes take typing.
        {"Hsvbar", "Hsvbox", "Hue", 0, 255, 0, true},
        {"Hsvsatbar", "Hsvsatbox", "Saturation", 0, 255, 255, true},
        {"ColorizeRmin", nullptr, "", 0, 255, 0},
        {"ColorizeGmin", nullptr, "", 0, 255, 0},
        {"ColorizeBmin", nullptr, "", 0, 255, 0},
        {"ColorizeRmax", nullptr, "", 0, 255, 255},
        {"ColorizeGmax", nullptr, "", 0, 255, 255},
        {"ColorizeBmax", nullptr, "", 0, 255, 255},
    };
    for (const Bar& b : bars) {
        SCOPED_TRACE(b.name);
        auto* bar = find<QSlider>(b.name);
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->minimum(), b.minimum);
        EXPECT_EQ(bar->maximum(), b.maximum);
        EXPECT_EQ(bar->value(), b.position);
        if (*b.label) {
            const QStringList labels = LabelTexts(bar->parentWidget()->parentWidget());
            EXPECT_TRUE(labels.contains(b.label)) << labels.join(",").toStdString();
        }
        if (b.box) {
            EXPECT_EQ(text(b.box), QString::number(b.position));
            EXPECT_EQ(find<QLineEdit>(b.box)->isReadOnly(), !b.typable);
        }
        // The box mirrors every change of the bar and nothing else happens.
        bar->setValue(b.maximum);
        if (b.box) {
            EXPECT_EQ(text(b.box), QString::number(b.maximum));
        }
        EXPECT_EQ(engine().FilterCount, 0);
    }
    // The shift bars do not move from the keyboard.
    EXPECT_EQ(find<QSlider>("PlasmaXshift")->singleStep(), 0);
    EXPECT_EQ(find<QSlider>("PlasmaYshift")->singleStep(), 0);

    struct Counter {
        const char* name;
        const char* box;  // nullptr: none of its own
        int minimum, maximum, position;
    };
    const Counter counters[] = {
        {"Sincolcounter", "Sincolbox", 1, 100, 1},
        {"Blur10kiezer", nullptr, 0, 25, 0},
        {"Blur1kiezer", nullptr, 0, 9, 0},
        {"Normalmapstrengthkiezer", nullptr, 1, 255, 4},
    };
    for (const Counter& c : counters) {
        SCOPED_TRACE(c.name);
        auto* counter = find<QSpinBox>(c.name);
        ASSERT_NE(counter, nullptr);
        EXPECT_EQ(counter->minimum(), c.minimum);
        EXPECT_EQ(counter->maximum(), c.maximum);
        EXPECT_EQ(counter->value(), c.position);
        EXPECT_FALSE(counter->wrapping());
        if (c.box) {
            EXPECT_EQ(text(c.box), QString::number(c.position));
            EXPECT_TRUE(find<QLineEdit>(c.box)->isReadOnly());
        }
    }
    // The two blur counters share one box.
    EXPECT_EQ(text("Blurbox"), "0");
    EXPECT_TRUE(find<QLineEdit>("Blurbox")->isReadOnly());
}

// The controls that had no value shown: a label beside each follows it.
TEST_F(PageControls, ValuesShowBesideTheColorizeBarsAndTheBlurUpDowns)
{
    const struct {
        const char* name;
        const char* value;
        int position;
    } controls[] = {
        {"ColorizeRmin", "ColorizeRminwaarde", 0},   {"ColorizeGmin", "ColorizeGminwaarde", 0},
        {"ColorizeBmin", "ColorizeBminwaarde", 0},   {"ColorizeRmax", "ColorizeRmaxwaarde", 255},
        {"ColorizeGmax", "ColorizeGmaxwaarde", 255}, {"ColorizeBmax", "ColorizeBmaxwaarde", 255},
        {"Blur10kiezer", "Blur10waarde", 0},         {"Blur1kiezer", "Blur1waarde", 0},
    };
    find<QTabWidget>("PageControl1")->setCurrentIndex(3);
    find<QTabWidget>("PageControl4")->setCurrentIndex(6);
    form->show();
    for (const auto& [name, valueName, position] : controls) {
        SCOPED_TRACE(name);
        auto* control = form->findChild<QAbstractSlider*>(name);
        auto* counter = form->findChild<QSpinBox*>(name);
        auto* value = find<QLabel>(valueName);
        ASSERT_TRUE(value && (control || counter));
        EXPECT_EQ(value->text(), QString::number(position));
        if (control)
            control->setValue(7);
        else
            counter->setValue(7);
        EXPECT_EQ(value->text(), "7");
        QWidget* shown = control ? static_cast<QWidget*>(control) : counter;
        if (shown->isVisible()) {
            const QRect at(shown->mapTo(form.get(), QPoint(0, 0)), shown->size());
            const QRect label(value->mapTo(form.get(), QPoint(0, 0)), value->size());
            EXPECT_GE(label.left(), at.right());
            EXPECT_TRUE(label.top() <= at.bottom() && at.top() <= label.bottom());
        }
    }
    EXPECT_EQ(engine().FilterCount, 0);
}

// Every button, box and chooser the user may wonder about says what it does,
// and the layer views say that a double click tiles them.
TEST_F(PageControls, ControlsSayWhatTheyDo)
{
    QStringList silent;
    for (QWidget* widget : form->findChildren<QWidget*>()) {
        const bool wanted = qobject_cast<QPushButton*>(widget) || qobject_cast<QCheckBox*>(widget) ||
                            qobject_cast<QComboBox*>(widget) || qobject_cast<QAbstractSpinBox*>(widget) ||
                            (widget->objectName().startsWith("Colorize") && qobject_cast<QSlider*>(widget));
        if (wanted && widget->toolTip().isEmpty())
            silent << widget->objectName();
    }
    EXPECT_TRUE(silent.isEmpty()) << silent.join(", ").toStdString();

    form->show();
    for (const auto& [point, layer] : {std::pair{QPoint(10, 10), 0}, {QPoint(10, 300), 1}, {QPoint(300, 10), 2},
                                       {QPoint(300, 300), 3}}) {
        QHelpEvent help(QEvent::ToolTip, point, form->mapToGlobal(point));
        QApplication::sendEvent(form.get(), &help);
        EXPECT_TRUE(QToolTip::text().startsWith(QString("Layer %1:").arg(layer))) << QToolTip::text().toStdString();
        EXPECT_TRUE(QToolTip::text().contains("double-click"));
    }
}

TEST_F(PageControls, ResetButtonsPutTheirBarAndItsBoxBackTo128)
{
    struct Reset {
        const char* button;
        const char* bar;
        const char* box;
        int moved;
    };
    for (const Reset& r : {Reset{"Twirlresetknop", "Twirlbar", "Twirlbox", 3}, Reset{"Mixresetknop", "Mixwaardekiezer", "Mixbox", 7}}) {
        SCOPED_TRACE(r.button);
        auto* bar = find<QSlider>(r.bar);
        ASSERT_NE(bar, nullptr);
        bar->setValue(r.moved);
        EXPECT_EQ(text(r.box), QString::number(r.moved));
        click(r.button);
        EXPECT_EQ(bar->value(), 128);
        EXPECT_EQ(text(r.box), "128");
    }
    EXPECT_EQ(engine().FilterCount, 0);
}

TEST_F(PageControls, ButtonsShowTheirCaptions)
{
    const std::pair<const char*, const char*> buttons[] = {
        {"EnvmapButton", "Do envmap"},
        {"ClearButton", "Do clear"},
        {"Plasmaknop", "Do plasma"},
        {"Picturekiesknop", "Select 1-bit picture"},
        {"Picturekleur0kiezer", "Select color 0"},
        {"Picturekleur1kiezer", "Select color 1"},
        {"Subplasmrandomizeknop", "Randomize"},
        {"Subplasmaknop", "Do subplasma"},
        {"Fractalplasmarandomizeknop", "Randomize"},
        {"Fractalplasmaknop", "Do fractalplasma"},
        {"Cellrandomizeknop", "Randomize"},
        {"Cellknop", "Do cells"},
        {"Sindistortknop", "Do sinedistort"},
        {"Twirlknop", "Do twirl"},
        {"Twirlresetknop", "128"},
        {"Offsetknop", "Do offset"},
        {"Mapdistortknop", "Do mapdistort"},
        {"Mixknop", "Do mix"},
        {"Mixresetknop", "128"},
        {"Exchangeknop", "Do exchange"},
        {"Shadeknop", "Do shade"},
        {"Copyknop", "Do copy"},
        {"Mulknop", "Do multiply"},
        {"Addknop", "Do add"},
        {"Maxknop", "Do max"},
        {"Mixmapknop", "Do mixmap"},
        {"Invertknop", "Do invert"},
        {"Contrastknop", "Do contrast"},
        {"Brightnessknop", "Do brightness"},
        {"Sincolknop", "Do sinecolor"},
        {"Scaleknop", "Do scale"},
        {"Hsvknop", "Do HSV"},
        {"ColorizeHsv1", "HSV"},
        {"ColorizeHsv2", "HSV"},
        {"Colorizeknop", "Do colorize"},
        {"Embossknop", "Do emboss"},
        {"Blurknop", "Do blur"},
        {"Dirblurknop", "Do direction blur"},
        {"Loadpxwknop", "Load"},
        {"Button1", "Save"},
        {"Savetgaknop", "Save .TGA"},
        {"Exportallknop", "Export all layers"},
        {"Normalmapknop", "Normal map…"},
        {"Packchannelsknop", "Pack channels…"},
        {"newpxwknop", "Reset (new texture)"},
        {"Button2", "About"},
    };
    for (const auto& [name, caption] : buttons)
        if (auto* button = find<QPushButton>(name)) {
            EXPECT_EQ(button->text(), caption) << name;
        }
    const char* previews[] = {
        "Envmappreviewknop",   "Plasmapreviewknop",     "Subplasmapreviewknop",   "Fractalplasmapreviewknop",
        "Cellpreviewknop",     "Sinedistortpreviewknop", "Twirlpreviewknop",      "Offsetpreviewknop",
        "Mapdistortpreviewknop", "Mixpreviewknop",      "Shadepreviewknop",       "Copypreviewknop",
        "Mulpreviewknop",      "Addpreviewknop",        "Maxpreviewknop",         "Mixmappreviewknop",
        "Invertpreviewknop",   "Contrastpreviewknop",   "Brightnesspreviewknop",  "Sinecolorpreviewknop",
        "Scalepreviewknop",    "Hsvtestknop",           "Colorizepreviewknop",    "Embosspreviewknop",
        "Blurpreviewknop",     "Dirblurpreviewknop",
    };
    for (const char* name : previews)
        if (auto* button = find<QPushButton>(name)) {
            EXPECT_EQ(button->text(), "Preview") << name;
        }
}

TEST_F(PageControls, CaptionsAroundTheBarsAndCounters)
{
    // Each page by its Do button.
    const std::pair<const char*, QStringList> captions[] = {
        {"Mixknop", {"%1", "%2"}},
        {"Brightnessknop", {"Black", "Normal", "White"}},
        {"Sincolknop", {"Choose amount of sines"}},
        {"Scaleknop", {"0", "255"}},
        {"Hsvknop", {"Hue", "Saturation", "Grey", "Normal"}},
        {"Blurknop", {"10", "1", "Select amount"}},
    };
    for (const auto& [button, expected] : captions) {
        const QStringList labels = LabelTexts(find<QPushButton>(button)->parentWidget());
        for (const QString& caption : expected)
            EXPECT_TRUE(labels.contains(caption)) << button << ": " << caption.toStdString();
    }
    EXPECT_TRUE(find<QLabel>("Lovelabel")->text().isEmpty());
}

TEST_F(PageControls, ClearPictureAndXchgHaveNoPreview)
{
    for (const char* page : {"ClearSheet", "PictureSheet", "XchgSheet"})
        EXPECT_TRUE(find<QWidget>(page)->findChildren<PreviewImage*>().isEmpty()) << page;
    EXPECT_EQ(find<QWidget>("XchgSheet")->findChildren<QPushButton*>().size(), 1);
}

}  // namespace
}  // namespace zirvane::ui::testing
