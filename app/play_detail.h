/*
 * Declares the registration steps that RegisterPlaySubsystem runs in this order.
 */
#pragma once

namespace app::play_detail {

void RegisterPlayCommands();
void RegisterPlayDump();
void RegisterPlayOptions();

}  // namespace app::play_detail
