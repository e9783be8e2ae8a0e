#pragma once

namespace app {

// The front end's part of the app: the "menu" state-dump section, the purchase commands
// (buy, approve-purchase, cancel-purchase, restore-purchases) and the per-run statics of the
// menu, the popup and the offers.
void RegisterMenuSubsystem();

}  // namespace app
