// The JavaScript ends of the program's calls to the page (see pre.js).
mergeInto(LibraryManager.library, {
  velmora_page_canvas_size: function (width, height) {
    var canvas = Module['canvas'];
    var r = canvas ? canvas.getBoundingClientRect() : {width: 480, height: 800};
    HEAP32[width >> 2] = Math.max(1, Math.round(r.width));
    HEAP32[height >> 2] = Math.max(1, Math.round(r.height));
  },
  velmora_page_gl_renderer: function () {
    var name = '';
    try {
      var gl = document.createElement('canvas').getContext('webgl');
      if (gl) {
        var info = gl.getExtension('WEBGL_debug_renderer_info');
        name = String(gl.getParameter(info ? info.UNMASKED_RENDERER_WEBGL : gl.RENDERER) || '');
        var lose = gl.getExtension('WEBGL_lose_context');
        if (lose) lose.loseContext();
      }
    } catch (e) {
      name = '';
    }
    return allocateUTF8(name);
  },
  velmora_page_started: function () { VelmoraPage.start(); },
  velmora_page_frame_drawn: function (seconds, screen) { VelmoraPage.frameDrawn(seconds, UTF8ToString(screen)); },
  velmora_page_keep_save: function () { VelmoraPage.keepSave(); },

  velmora_audio_load: function (path) { VelmoraPage.sound.load(UTF8ToString(path)); },
  velmora_audio_unload: function (path) { VelmoraPage.sound.unload(UTF8ToString(path)); },
  velmora_audio_music: function (path, loop) { VelmoraPage.sound.music(UTF8ToString(path), !!loop); },
  velmora_audio_music_stop: function () { VelmoraPage.sound.stopMusic(); },
  velmora_audio_music_pause: function (paused) { VelmoraPage.sound.pauseMusic(!!paused); },
  velmora_audio_music_volume: function (gain) { VelmoraPage.sound.musicVolume(gain); },
  velmora_audio_effect: function (path) { VelmoraPage.sound.effect(UTF8ToString(path)); },
  velmora_audio_effects_stop: function () { VelmoraPage.sound.stopEffects(); },
  velmora_audio_effects_volume: function (gain) { VelmoraPage.sound.effectsVolume(gain); },

  // One static call on the Java side's stand-in, window.VelmoraBridge (page/bridge.js):
  // its method of that name with the arguments, or 0 when it has none.
  velmora_bridge_call: function (method, args, count) {
    var bridge = typeof window !== 'undefined' && window.VelmoraBridge;
    var name = UTF8ToString(method);
    if (!bridge || typeof bridge[name] !== 'function') return 0;
    var list = [];
    for (var i = 0; i < count; i++) list.push(HEAPF64[(args >> 3) + i]);
    try {
      return bridge[name].apply(bridge, list) | 0;
    } catch (e) {
      VelmoraPage.log('bridge: ' + name + ' failed: ' + e);
      return 0;
    }
  },
});
