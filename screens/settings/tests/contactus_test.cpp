// contactus: the four entries, the WhatsApp alert with the "+" number, the mail fallback, and
// addresses that open nothing.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "screens/testkit/signed_in_app.h"

namespace velk {
namespace {

using namespace velk::testing;

// Signs a member in and opens the screen before each test.
class Contact : public SignedInApp {
 protected:
  void SetUp() override {
    signIn();
    open("contactus");
  }
  // Returns a reference to the simulated system's own list, so each call sees the links opened up
  // to then.
  const std::vector<std::string>& links() { return sim.system.openedLinks(); }
};

TEST_F(Contact, OpensWithTheFourEntriesInOrder) {
  EXPECT_EQ(state().currentScreen, "contactus");
  const char* labels[] = {"Visit our website", "WhatsApp support", "E-mail us",
                          "Share Velk with a friend"};
  // Each entry must lie strictly below the one before, which proves the order from top to bottom.
  double lastY = 0;
  for (int entry = 1; entry <= 4; ++entry) {
    const std::string id = "contactus.entry." + std::to_string(entry);
    ASSERT_TRUE(shown(id)) << id;
    auto* label = dynamic_cast<Text*>(byId(id + ".label"));
    // The cast gives null for a missing object or one of another type, and the test stops before
    // label is used.
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), labels[entry - 1]);
    EXPECT_GT(byId(id)->y(), lastY);
    lastY = byId(id)->y();
    EXPECT_EQ(byId(id)->shownImage(), "images/contactus/" + std::to_string(entry) + ".png");
    EXPECT_TRUE(shown(id + ".tap"));
  }
  // The screen is built from state already held, so opening it sends no such request.
  EXPECT_TRUE(requestsWith("contactus").empty());
}

TEST_F(Contact, WebEntryOpensTheSupportAddress) {
  // Some tests tap the label and others the icon, as both carry the entry's action.
  ASSERT_TRUE(tapId("contactus.entry.1.label"));
  EXPECT_EQ(links(), std::vector<std::string>{"https://velk.app/help"});
}

TEST_F(Contact, WhatsAppEntryAsksWithThePlusNumberThenOpensTheChat) {
  // The settings row holds "00972500000001".
  ASSERT_TRUE(tapId("contactus.entry.2"));
  const SimAlert* asked = topAlert();
  ASSERT_TRUE(asked);
  EXPECT_EQ(asked->title, "Contact us");
  // The screen adds the number to the caption as it finds it, so the "00" had become "+" before it
  // got here.
  EXPECT_EQ(asked->message, "Chat with our team on WhatsApp: +972500000001");
  EXPECT_EQ(asked->buttons, (std::vector<std::string>{"Open WhatsApp", "Cancel"}));
  ASSERT_TRUE(sim.ui.press(0));
  // The simulated base may end in a slash or not: the chat link has one either way.
  EXPECT_EQ(links(), std::vector<std::string>{"https://wa.me/+972500000001?text=Hi"});
}

TEST_F(Contact, WhatsAppCancelLeavesTheScreenAsItWas) {
  ASSERT_TRUE(tapId("contactus.entry.2.label"));
  ASSERT_TRUE(sim.ui.press(1));
  // Gives anything the press might have started a second to show up before the checks.
  sim.clock.advance(1000);
  EXPECT_TRUE(links().empty());
  EXPECT_EQ(scene(), "contactus");
  EXPECT_FALSE(topAlert());
}

TEST_F(Contact, MailEntryOpensTheFormWithTheSupportAddressOnly) {
  ASSERT_TRUE(tapId("contactus.entry.3"));
  // Must hold before the first form is read below.
  ASSERT_EQ(sim.system.mailForms().size(), 1u);
  EXPECT_EQ(sim.system.mailForms()[0].to, "help@velk.app");
  EXPECT_EQ(sim.system.mailForms()[0].subject, "");
  EXPECT_EQ(sim.system.mailForms()[0].body, "");
  EXPECT_FALSE(topAlert());
}

TEST_F(Contact, WithoutAMailAccountTheMailEntryExplains) {
  // The address is still a good one, so here the alert comes from the device's refusal and not
  // from isPlainMailAddress.
  sim.system.setMailAvailable(false);
  ASSERT_TRUE(tapId("contactus.entry.3.label"));
  const SimAlert* told = topAlert();
  ASSERT_TRUE(told);
  EXPECT_EQ(told->title, "Contact us");
  EXPECT_EQ(told->message,
            "There is no e-mail account on this phone. Please write to us from another device.");
  EXPECT_EQ(told->buttons, std::vector<std::string>{"OK"});
}

TEST_F(Contact, ShareEntryOpensWhatsAppWithTheEmptyShareText) {
  ASSERT_TRUE(tapId("contactus.entry.4"));
  // The share text is empty in this setup, and the link opens all the same with nothing after
  // "?text=".
  EXPECT_EQ(links(), std::vector<std::string>{"https://wa.me/?text="});
}

TEST_F(Contact, AddressesOfAnotherKindOpenNothing) {
  // Changed after the screen has opened, which works because the tap handlers read the state at
  // the moment of the tap.
  state().support.webLink = "javascript:alert(1)";
  state().support.email = "help@velk.app?bcc=all@velk.app";
  ASSERT_TRUE(tapId("contactus.entry.1"));
  EXPECT_TRUE(links().empty());
  ASSERT_TRUE(tapId("contactus.entry.3"));
  // The second "@" fails isPlainMailAddress, so no form is asked for and the alert appears
  // although mail is available.
  EXPECT_TRUE(sim.system.mailForms().empty());
  ASSERT_TRUE(topAlert());
  EXPECT_EQ(topAlert()->buttons, std::vector<std::string>{"OK"});
}

TEST_F(Contact, BackImageReturnsHome) {
  ASSERT_TRUE(tapId("contactus.back"));
  EXPECT_TRUE(waitForScene("home", 100));
}

}  // namespace
}  // namespace velk

namespace velk {
namespace {

using namespace velk::testing;

// Not built on Contact, whose SetUp opens the screen at once: here the language has to be set
// between signing in and opening.
class ContactRightToLeft : public SignedInApp {};

TEST_F(ContactRightToLeft, EntriesReadFromTheRightInArabic) {
  signIn();
  state().languageId = kLangRightToLeft;
  open("contactus");
  for (int entry = 1; entry <= 4; ++entry) {
    const std::string id = "contactus.entry." + std::to_string(entry);
    ASSERT_TRUE(byId(id) && byId(id + ".label") && byId(id + ".tap"));
    // The drawn bounds are compared, because addEntry sets the same x values in every language and
    // only the mirroring moves them.
    const CanvasRect icon = byId(id)->canvasBounds();
    const CanvasRect label = byId(id + ".label")->canvasBounds();
    const CanvasRect tap = byId(id + ".tap")->canvasBounds();
    // x is a left edge and x + w a right one: the icon begins where the label ends or further
    // right, and the marker lies wholly to the label's left.
    EXPECT_GE(icon.x, label.x + label.w) << id;
    EXPECT_GE(label.x, tap.x + tap.w) << id;
    // The chevron points along the reading direction, to the left here.
    EXPECT_LT(byId(id + ".tap")->canvasTransform().a, 0) << id;
  }
}

}  // namespace
}  // namespace velk
