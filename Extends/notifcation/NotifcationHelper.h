#pragma once

// Local notifications, scheduled on the Java side.
class NotifcationHelper {
public:
    // Shows `text` after `seconds`.
    static void localNotification(int seconds, const char* text);
    static void cancelLocalNotification();
};
