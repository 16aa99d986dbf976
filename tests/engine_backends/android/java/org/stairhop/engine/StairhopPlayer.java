package org.stairhop.engine;

import android.app.Activity;

// Stand-in of the engine's Android player class: it holds the activity the game runs in.
public final class StairhopPlayer {
    public static Activity currentActivity = new Activity("the game's activity");
}
