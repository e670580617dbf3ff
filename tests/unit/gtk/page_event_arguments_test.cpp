// The arguments that carry one page-event delivery into the engine's script
// call. The engine reads them and does not take them (a floating reference
// handed to it stays floating, so nothing would ever release it: one lost
// variant per window event), so the handle must own a full reference.
#include <gtest/gtest.h>

#include <string>

#include "shell/platform/gtk/gtk_bridge.h"

namespace zarn::platform::gtk {
namespace {

std::string delivered_text(GVariant* arguments) {
    const char* text = nullptr;
    if (!g_variant_lookup(arguments, "d", "&s", &text)) return "<no d>";
    return text;
}

TEST(PageEventArguments, CarryTheDeliveryTextAsTheOnlyArgument) {
    for (const std::string& delivery : {
             std::string(
                 R"({"event":"zarn://window-moved","payload":{"x":1,"y":2},"listeners":[{"id":3,"handler":4}]})"),
             std::string(R"({"event":"news","payload":"Zürich – 東京 \"quoted\"","listeners":[]})"),
             std::string(),
         }) {
        VariantPtr arguments = page_event_arguments(delivery);
        ASSERT_TRUE(arguments);
        EXPECT_TRUE(g_variant_is_of_type(arguments.get(), G_VARIANT_TYPE_VARDICT));
        EXPECT_EQ(g_variant_n_children(arguments.get()), 1U);
        EXPECT_EQ(delivered_text(arguments.get()), delivery);
    }
}

TEST(PageEventArguments, AreOwnedSoTheyAreReleasedAfterTheCall) {
    VariantPtr arguments = page_event_arguments(R"({"event":"zarn://window-focus","payload":null,"listeners":[]})");
    ASSERT_TRUE(arguments);
    EXPECT_FALSE(g_variant_is_floating(arguments.get()))
        << "a floating reference handed to the engine's call is never released";
}

}  // namespace
}  // namespace zarn::platform::gtk
