// Nothing of its own: the ladder checks only link a folder's library whole (src/CMakeLists.txt).
