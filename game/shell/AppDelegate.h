// The object the platform drives: launch, background, foreground and exit of the game.
#pragma once

class AppDelegate {
 public:
  // Runs the start-up sequence and shows the start scene; always true.
  bool applicationDidFinishLaunching();
  // Only the frame loop stops; music keeps playing and nothing is saved.
  void applicationDidEnterBackground();
  void applicationWillEnterForeground();
  // Closes the content database, releases the string dictionary, shuts the audio down.
  ~AppDelegate();
};
