package android.content;

// Stand-in of Android's Context, so the share plug-in's real signature can be looked up.
public class Context {
    public final String name;

    public Context(String name) {
        this.name = name;
    }
}
