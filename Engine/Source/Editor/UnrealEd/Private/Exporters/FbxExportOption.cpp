#include "Exporters/FbxExportOption.h"

UFbxExportOption::UFbxExportOption()
{
	FbxExportCompatibility = FBX_2013;
	bASCII = false;
	bForceFrontXAxis = false;
	VertexColor = true;
	LevelOfDetail = true;
	Collision = true;
	bExportMorphTargets = true;
	bExportPreviewMesh = false;
	MapSkeletalMotionToRoot = false;
	bExportLocalTime = true;
}
