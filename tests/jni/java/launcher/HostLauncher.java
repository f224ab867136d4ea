package quiltora.jvmtest;

import java.io.File;
import java.net.URL;
import java.net.URLClassLoader;

// Starts the stand-in host the way an app runs: its classes come from a class loader of their own,
// which the system class loader (all that natively attached threads see) cannot reach. The classes
// in lateClassDir join the loader only after the game's library has loaded, as a host's classes can
// that are first reached later.
public class HostLauncher {
    static class HostLoader extends URLClassLoader {
        HostLoader(URL[] path, ClassLoader parent) { super(path, parent); }
        void addLater(URL url) { addURL(url); }
    }

    public static ClassLoader start(String hostClassDir, String lateClassDir, String hostPackage, String library)
            throws Exception {
        URL[] path = {new File(hostClassDir).toURI().toURL()};
        HostLoader loader = new HostLoader(path, HostLauncher.class.getClassLoader());
        Class<?> host = Class.forName(hostPackage + ".HostLibrary", true, loader);
        host.getMethod("load", String.class).invoke(null, library);
        loader.addLater(new File(lateClassDir).toURI().toURL());
        return loader;
    }
}
