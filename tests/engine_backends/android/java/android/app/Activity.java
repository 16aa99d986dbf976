package android.app;

// Stand-in of Android's Activity.
public class Activity extends android.content.Context {
    public Activity(String name) {
        super(name);
    }
}
