#pragma once

#include <array>
#include <string>
#include <string_view>

namespace sdk::billing {

// One product of the store, by the item number the game buys and is told about.
struct Product {
    int item;
    std::string_view id;     // the store's product identifier
    std::string_view title;  // shown in the store and the confirm dialog
    std::string_view price;  // display price, in US dollars
    bool consumable;         // consumables can be bought again and are never restored
    bool onSale;             // retired products stay in the table so old records resolve
};

inline constexpr int kFirstItem = 1;
inline constexpr int kLastItem = 16;

// Every product, item numbers 1 to 16 in order.
const std::array<Product, kLastItem>& Catalogue();
// The product of an item number; null outside 1 to 16.
const Product* FindProduct(int item);

// The save-database key that records an owned non-consumable item: "BillingOwned" + item.
std::string OwnedKey(int item);

}  // namespace sdk::billing
