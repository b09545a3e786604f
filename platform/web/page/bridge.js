// The Java side's stand-in on a web page: the game calls these by the names
// of the Java bridge's static methods, with numbers for arguments. Queries
// answer 0, so nothing is on offer; a site that has videos or offers replaces
// the methods it serves, and reports a finished video by calling
// VelmoraBridge.videoOK(). With ?bridge=simulated in the address the program
// plays the desktop's simulated Java side instead and this object is not asked.
window.VelmoraBridge = {
  hasVideo: function () { return 0; },
  hasGif: function () { return 0; },
  hasNative: function (kind) { return 0; },
  hasIcon: function () { return 0; },
  hasMore: function () { return 0; },
  // Exit has no meaning for a page: the back key on the main menu leaves it as it is.
  on_Exit: function () {},
  videoOK: function () {
    if (window.Module && Module._velmora_web_video_ok) Module._velmora_web_video_ok();
  },
};
