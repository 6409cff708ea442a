#include "Extends/notifcation/NotifcationHelper.h"
#include "engine/java/JavaClasses.h"
#include "engine/java/JniHelper.h"

void NotifcationHelper::localNotification(int seconds, const char* text) {
    // Java takes the text first and the delay as a double.
    engine::JniHelper::callStaticVoidMethod(engine::java::kNotificationClass, "localNotification",
                                            "(Ljava/lang/String;D)V", text, double(seconds));
}

void NotifcationHelper::cancelLocalNotification() {
    engine::JniHelper::callStaticVoidMethod(engine::java::kNotificationClass, "cancelLocalNotification", "()V");
}
