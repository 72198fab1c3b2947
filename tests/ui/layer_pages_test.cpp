// The Layer pages: the ends of the mix slider.
#include "engine/undo/reset_and_undo.h"
#include "ui_fixture.h"

namespace zirvane::ui::testing {
namespace {

using LayerPages = FormTest;

// Either end of the slider: 0 keeps layer 1 (amount 255), 255 takes layer 2 (amount 0).
TEST_F(LayerPages, MixSliderRecordsItsOppositeAsTheAmount)
{
    auto* mix = find<QSlider>("Mixwaardekiezer");
    ASSERT_NE(mix, nullptr);
    for (const auto& [position, amount] : {std::pair{0, 255}, std::pair{255, 0}}) {
        ResetTexture(engine());
        mix->setValue(position);
        click("Mixknop");
        EXPECT_EQ(list(), FileRecord(Opcode::Mix, {0, 1, amount}));
    }
}

}  // namespace
}  // namespace zirvane::ui::testing
