package org.stairhop.share;

import android.content.Context;

// Stand-in of the share plug-in: it records each call instead of showing a chooser.
public final class NativeSharePlugin {
    public static int calls = 0;
    public static Context context;
    public static String targetPackage;
    public static String targetClass;
    public static String[] files;
    public static String[] mimes;
    public static String subject;
    public static String text;
    public static String title;

    public static void Share(Context context, String targetPackage, String targetClass,
                             String[] files, String[] mimes, String subject, String text,
                             String title) {
        ++calls;
        NativeSharePlugin.context = context;
        NativeSharePlugin.targetPackage = targetPackage;
        NativeSharePlugin.targetClass = targetClass;
        NativeSharePlugin.files = files;
        NativeSharePlugin.mimes = mimes;
        NativeSharePlugin.subject = subject;
        NativeSharePlugin.text = text;
        NativeSharePlugin.title = title;
    }

    // A plug-in that fails: the bridge must clear the exception and go on.
    public static void Fail(String why) {
        throw new IllegalStateException(why);
    }
}
