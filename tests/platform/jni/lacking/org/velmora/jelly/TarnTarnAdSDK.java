// A bridge class that has none of the methods the native code calls.
package org.velmora.jelly;

public final class TarnTarnAdSDK {
    private TarnTarnAdSDK() {}
}
