// The simulated billing service: the product table, purchases with their confirm step,
// restores across restarts, refusals, and delivery to the live handlers on the main thread.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "sdk/billing/billing_service.h"

namespace sdk::billing {
namespace {

// Records the items reported to it.
class Shop : public engine::Component {
  public:
    // Kept in order of arrival with repeats, so a test can tell a double report from a single one.
    std::vector<int> items;
};

// Every case starts from an empty save and a running engine with one connected Shop. Reports reach
// that shop while a frame runs, so cases step frames by hand and compare the list before and
// after.
class BillingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Log::Clear();
        // The save is replaced here and not in Start, which leaves it alone. That lets a case call
        // Start again and find its earlier purchases still stored.
        engine::Prefs::Use(nullptr);
        Start();
    }
    // A new run of the game on the same save data.
    void Start() {
        // The old engine has to go first. Assigning the new one directly would construct it while
        // the old one was still alive.
        engine_.reset();
        engine_ = std::make_unique<engine::Engine>();
        shop = &engine::Object::Create("Shop").AddComponent<Shop>();
        // The link belongs to the Shop component, so destroying its object also removes the
        // handler. The lambda reads the shop member when it is called, not when it is connected.
        Service().onPurchasedItem.Connect(*shop, [this](int item) { shop->items.push_back(item); });
    }
    void Frame() { engine_->Frame(1.0 / 60); }
    // The path starts at the dialog's own root object, so this works just while a purchase is
    // waiting and its dialog is open.
    engine::Button& DialogButton(const char* name) {
        engine::Object* o = engine_->FindObject(std::string("BillingDialog/Panel/") + name);
        EXPECT_NE(o, nullptr);
        return *o->GetComponent<engine::Button>();
    }

    std::unique_ptr<engine::Engine> engine_;
    Shop* shop = nullptr;
};

TEST_F(BillingTest, TheTableHoldsItemsOneToSixteenInOrder) {
    const auto& all = Catalogue();
    ASSERT_EQ(all.size(), 16u);
    for (int i = 1; i <= 16; ++i) {
        const Product* p = FindProduct(i);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->item, i);
        EXPECT_FALSE(p->title.empty());
        EXPECT_EQ(p->price.substr(0, 1), "$");
    }
    EXPECT_EQ(FindProduct(0), nullptr);
    EXPECT_EQ(FindProduct(17), nullptr);
    EXPECT_EQ(FindProduct(-3), nullptr);
    // Bundles are kept for restores; coin packs are used up.
    for (int i : {1, 2, 3, 9, 15, 16})
        EXPECT_FALSE(FindProduct(i)->consumable) << i;
    // Items 10 to 14 are left out of both loops, so this case does not fix which kind they are.
    for (int i = 4; i <= 8; ++i)
        EXPECT_TRUE(FindProduct(i)->consumable) << i;
    // The key is how a saved purchase is found again. Changing its form would lose the ownership
    // stored in existing saves.
    EXPECT_EQ(OwnedKey(7), "BillingOwned7");
}

TEST_F(BillingTest, AnApprovedPurchaseIsReportedOnceInTheNextFrame) {
    EXPECT_TRUE(Service().Purchase(2));
    EXPECT_EQ(Service().PendingItem(), std::optional<int>(2));
    Frame();
    EXPECT_TRUE(shop->items.empty());  // waits for the player
    EXPECT_TRUE(Service().Approve());
    EXPECT_TRUE(shop->items.empty());  // reported on the main thread's queue, not inside Approve
    Frame();
    EXPECT_EQ(shop->items, std::vector<int>{2});
    // A second frame shows that delivery took the item off the queue; otherwise the list would
    // read 2, 2.
    Frame();
    EXPECT_EQ(shop->items, std::vector<int>{2});
    EXPECT_TRUE(Service().IsOwned(2));
    EXPECT_EQ(engine::Prefs::GetInt("BillingOwned2"), 1);
    EXPECT_FALSE(Service().Approve());  // nothing waits any more
}

TEST_F(BillingTest, TheDialogShowsTheProductAndItsButtonsAnswer) {
    Service().Purchase(5);
    engine::Object* dialog = Service().Dialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->Find("Panel/Product")->GetComponent<engine::Text>()->text, "200,000 Coins");
    EXPECT_EQ(dialog->Find("Panel/Price")->GetComponent<engine::Text>()->text, "$6.99");
    // The button does the work of Approve: the item still arrives in the next frame, and the
    // dialog is gone by then.
    DialogButton("Buy").Click();
    Frame();
    EXPECT_EQ(shop->items, std::vector<int>{5});
    EXPECT_FALSE(Service().IsOwned(5));  // consumable
    EXPECT_EQ(engine_->FindObject("BillingDialog"), nullptr);

    Service().Purchase(4);
    DialogButton("Cancel").Click();
    Frame();
    EXPECT_EQ(shop->items, std::vector<int>{5});
    EXPECT_TRUE(engine::Log::Contains("Billing: purchase of item 4 cancelled"));
    EXPECT_EQ(engine_->FindObject("BillingDialog"), nullptr);
}

TEST_F(BillingTest, RefusedRequestsAreLoggedAndNeverGranted) {
    for (int item : {0, 17, -1, 1000}) {
        SCOPED_TRACE(item);
        // Cleared for each item, so that a message left by an earlier request cannot satisfy the
        // check.
        engine::Log::Clear();
        EXPECT_FALSE(Service().Purchase(item));
        EXPECT_TRUE(engine::Log::Contains("Billing: no product for item " + std::to_string(item)));
        EXPECT_FALSE(Service().PendingItem().has_value());
    }
    // Unlike the numbers above, 12 is in the table, so it is refused with a different message.
    EXPECT_FALSE(Service().Purchase(12));  // retired
    EXPECT_TRUE(engine::Log::Contains("Billing: item 12 is not on sale"));
    // Restore goes by the table and not by whatever keys the save holds, so item 30 is never
    // reported.
    engine::Prefs::SetInt("BillingOwned30", 1);  // a stray record outside the table
    Service().Restore();
    for (int i = 0; i < 3; ++i)
        Frame();
    EXPECT_TRUE(shop->items.empty());
    EXPECT_EQ(engine::Log::Lines().back().level, engine::Log::Level::Info);
}

TEST_F(BillingTest, OnePurchaseWaitsAtATime) {
    Service().Purchase(2);
    EXPECT_FALSE(Service().Purchase(3));
    EXPECT_TRUE(engine::Log::Contains("Billing: item 2 is still waiting for confirmation"));
    EXPECT_EQ(Service().PendingItem(), std::optional<int>(2));
}

TEST_F(BillingTest, ARestoreAfterARestartReportsTheOwnedItemsInOrder) {
    // Bought out of order on purpose: the restore must answer 3, 16, in table order. Each purchase
    // is approved before the next, since a waiting one would block it.
    for (int item : {16, 3, 7}) {
        Service().Purchase(item);
        Service().Approve();
    }
    // Hands the three reports to the first run's shop, so that the empty list checked below speaks
    // for the new run alone.
    Frame();
    Start();  // a new run: nothing is reported by itself
    Frame();
    EXPECT_TRUE(shop->items.empty());
    Service().Restore();
    EXPECT_TRUE(engine::Log::Contains("Billing: restored 2 items"));
    Frame();
    EXPECT_EQ(shop->items, (std::vector<int>{3, 16}));  // the coins were used up
}

TEST_F(BillingTest, AnOwnedItemBoughtAgainIsReportedWithoutAsking) {
    Service().Purchase(1);
    Service().Approve();
    Frame();
    // No Approve follows. The request for an owned item succeeds at once and queues a report,
    // which gives the second 1 in the list.
    EXPECT_TRUE(Service().Purchase(1));
    EXPECT_EQ(Service().Dialog(), nullptr);
    Frame();
    EXPECT_EQ(shop->items, (std::vector<int>{1, 1}));
}

TEST_F(BillingTest, ItemsWaitForAHandlerAndGoOnlyToLiveOnes) {
    Service().Purchase(8);
    Service().Approve();
    engine_->DestroyImmediate(shop->GetObject());  // the scene changes before the report
    Frame();
    // With no handler connected the frame keeps the item instead of dropping it.
    EXPECT_EQ(Service().Queued(), std::vector<int>{8});
    EXPECT_TRUE(Service().onPurchasedItem.Empty());

    auto& next = engine::Object::Create("Level").AddComponent<Shop>();
    auto& other = engine::Object::Create("Other").AddComponent<Shop>();
    Service().onPurchasedItem.Connect(next, [&](int item) { next.items.push_back(item); });
    engine::Connection otherLink =
        Service().onPurchasedItem.Connect(other, [&](int item) { other.items.push_back(item); });
    // One queued item goes to both handlers, and then leaves the queue.
    Frame();
    EXPECT_EQ(next.items, std::vector<int>{8});
    EXPECT_EQ(other.items, std::vector<int>{8});
    EXPECT_TRUE(Service().Queued().empty());
    otherLink.Disconnect();
    EXPECT_EQ(Service().onPurchasedItem.Count(), 1u);
}

TEST_F(BillingTest, TheDialogSurvivesASceneLoad) {
    // The scene builds nothing, so a dialog found after the load must be the one from before it.
    engine_->RegisterScene(0, "Next", [] {});
    Service().Purchase(3);
    engine_->LoadScene(0);
    Frame();
    ASSERT_NE(Service().Dialog(), nullptr);
    EXPECT_TRUE(Service().Dialog()->ActiveInHierarchy());
}

}  // namespace
}  // namespace sdk::billing
