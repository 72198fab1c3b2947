#include "ui_fixture.h"

namespace zirvane::ui::testing {
namespace {

using ClearPage = FormTest;

TEST_F(ClearPage, DoClearBlanksOnlyTheChosenLayerAndRecordsIt)
{
    for (int layer = 0; layer < kLayerCount; ++layer)
        engine().pixels(layer).fill(0x00102030u + layer);
    choose("Clearkiezer", 3);
    click("ClearButton");

    for (int layer = 0; layer < 3; ++layer)
        EXPECT_EQ(engine().pixels(layer)[777], 0x00102030u + layer) << layer;
    EXPECT_EQ(engine().pixels(3)[777], 0u);
    EXPECT_EQ(form->layerView(3).pixel(9, 3), 0xFF000000u);
    ASSERT_EQ(engine().FilterCount, 1);
    const std::vector<std::uint8_t> record(engine().FilterList.begin(), engine().FilterList.begin() + 9);
    EXPECT_EQ(record, (std::vector<std::uint8_t>{6, 3, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(text("Edit1"), "1");
}

}  // namespace
}  // namespace zirvane::ui::testing
