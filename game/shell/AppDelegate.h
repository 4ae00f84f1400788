// The object the platform drives: launch, background, foreground and exit of the game.
#pragma once

class AppDelegate {
 public:
  // Runs the start-up sequence and shows the start scene; always true.
  bool applicationDidFinishLaunching();
  // The frame loop stops and a crossword in progress is saved; music keeps playing.
  void applicationDidEnterBackground();
  void applicationWillEnterForeground();
  // Saves a crossword in progress, closes the content database, releases the string dictionary,
  // shuts the audio down.
  ~AppDelegate();
};
