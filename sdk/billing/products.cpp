/*
 * Holds the fixed product table and finds entries by position instead of searching. FindProduct
 * turns an item number into an index, so the table's order is part of the lookup; OwnedKey gives
 * the key under which ownership is saved.
 */
#include "sdk/billing/products.h"

namespace sdk::billing {

// Items 2/15 and 3/16 grant the same bundles; 15 and 16 are the limited-deal prices. Items 10
// to 14 are retired and no longer sold.
const std::array<Product, kLastItem>& Catalogue() {
    // Built on the first call and kept until the program ends, so pointers from FindProduct stay
    // valid. Row order must follow the item numbers: item 9 has to sit at index 8.
    static const std::array<Product, kLastItem> products{{
        {1, "trailpark.noads", "Remove Ads", "$1.99", false, true},
        {2, "trailpark.alllevels", "Unlock All Levels", "$2.99", false, true},
        {3, "trailpark.allvehicles", "Unlock All Vehicles", "$3.99", false, true},
        {4, "trailpark.coins350k", "350,000 Coins", "$9.99", true, true},
        {5, "trailpark.coins200k", "200,000 Coins", "$6.99", true, true},
        {6, "trailpark.coins100k", "100,000 Coins", "$3.99", true, true},
        {7, "trailpark.coins40k", "40,000 Coins", "$1.99", true, true},
        {8, "trailpark.coins15k", "15,000 Coins", "$0.99", true, true},
        {9, "trailpark.everything", "Unlock Everything", "$5.99", false, true},
        {10, "trailpark.vip", "VIP Pass (retired)", "$4.99", false, false},
        {11, "trailpark.gems1", "Gem Pack S (retired)", "$0.99", true, false},
        {12, "trailpark.gems2", "Gem Pack M (retired)", "$1.99", true, false},
        {13, "trailpark.gems3", "Gem Pack L (retired)", "$4.99", true, false},
        {14, "trailpark.gems4", "Gem Pack XL (retired)", "$9.99", true, false},
        {15, "trailpark.alllevels.deal", "All Levels Deal", "$1.49", false, true},
        {16, "trailpark.allvehicles.deal", "All Vehicles Deal", "$1.99", false, true},
    }};
    return products;
}

const Product* FindProduct(int item) {
    // Keeps the index within the array: 0 and 17 give null, while 16 gives index 15.
    if (item < kFirstItem || item > kLastItem) return nullptr;
    return &Catalogue()[static_cast<std::size_t>(item - kFirstItem)];
}

// Does no range check. Changing the text would orphan existing ownership records. Items 2 and 15
// have separate keys, so owning one does not mark the other as owned.
std::string OwnedKey(int item) {
    return "BillingOwned" + std::to_string(item);
}

}  // namespace sdk::billing
