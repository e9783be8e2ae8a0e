/*
 * Holds the single settings object, built on the first Instance() call.
 */
#include "sdk/drive/drive_settings.h"

namespace sdk::drive {

DriveSettings& DriveSettings::Instance() {
    static DriveSettings settings;
    return settings;
}

}  // namespace sdk::drive
