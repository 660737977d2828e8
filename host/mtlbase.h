#pragma once
// Materials and texture maps.
#include "host/editor.h"
#include "host/reference.h"

class ShadingContext;
class DisplayHandleMaker;
class TextureMap;

// The host's material base: a name and a G-buffer id, sub-maps, updates over time.
class HOST_API MtlBase : public ReferenceTarget {
 public:
  // Writes the name and G-buffer id into the open chunk / reads them back.
  IOResult Save(ISave* isave) override;
  IOResult Load(ILoad* iload) override;

  virtual unsigned int CoordRequirements(int i);
  virtual int SubMapCount();
  virtual TextureMap* GetSubMap(int i);
  virtual void SetSubMap(int i, TextureMap* map);
  virtual CStr GetSubTexmapSlotName(int i);
  // Brings the object up to date for t and narrows valid to the span its state holds over.
  virtual void UpdateCache(TimeTick t, Interval& valid);
  virtual void ResetToDefaults();
  virtual Interval ValidityAt(TimeTick t);
  virtual EditorPanel* CreatePanel(HWND editorWindow, MtlEditorParams* params);

  int GetGBufferId() const { return gBufferId; }
  void SetGBufferId(int id) { gBufferId = id; }
  const CStr& GetName() const { return name; }
  void SetName(const CStr& n) { name = n; }
  // "name (type)", as the material editor shows a map.
  CStr GetFullName();
  // The name under which the host lists sub-map i: its slot name and the map's full name.
  CStr GetSubTexmapTVName(int i);
  // Copies the material-base state (name, G-buffer id).
  MtlBase& operator=(const MtlBase& source);

 protected:
  MtlBase() = default;

 private:
  CStr name;
  int gBufferId = 0;
};

class HOST_API TextureMap : public MtlBase {
 public:
  virtual ColorA EvaluateColor(ShadingContext& sc) = 0;
  // Without an override: the mean of the color's three channels.
  virtual float EvaluateMono(ShadingContext& sc);
  virtual Vector3 EvaluateBump(ShadingContext& sc);
  virtual int SupportsDisplayTexture();
  virtual void ActivateDisplayTexture(int on);
  virtual DWORD_PTR GetDisplayHandle(TimeTick t, DisplayHandleMaker& maker);
  virtual void CoordPassThrough1(DWORD x);
  virtual int CoordPassThrough2();
  virtual void CoordPassThrough3(DWORD x);

 protected:
  // New maps are named "Map #N", numbered in order of creation.
  TextureMap();
};
